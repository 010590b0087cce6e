/*
 * Escapes bytes for JSON string bodies and parses JSON text into nlohmann documents. Parsing runs
 * through a SAX handler that builds the document and records why it failed, so bad text is
 * reported as false with a message rather than by throwing.
 */
#include "platform/Json.h"

#include <nlohmann/json.hpp>

namespace platform {

void AppendJsonEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    // Bytes are read unsigned, so a UTF-8 byte such as 0xC3 counts as 195 and passes through
    // instead of falling below 0x20 as a negative char.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

std::string EscapeJson(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    AppendJsonEscaped(out, text);
    return out;
}

namespace {

// nlohmann's DOM builder, with the reason of a failed parse kept instead of
// thrown (the browser build runs without exception catching).
class Reader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit Reader(nlohmann::json& out) : json_sax_dom_parser(out, false) {}
    // sax_parse is a template on the handler's type, so this function hides the base one without
    // being virtual.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        why = JsonParseError(e.what());
        return false;
    }
    std::string why;
};

}  // namespace

std::string JsonParseError(std::string_view what) {
    if (const size_t column = what.find("column "); column != std::string_view::npos) what.remove_prefix(column);
    return std::string(what.empty() ? "not JSON" : what);
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    out = nlohmann::json();
    Reader reader(out);
    if (nlohmann::json::sax_parse(text, &reader) && reader.why.empty()) return true;
    error = reader.why.empty() ? "not JSON" : reader.why;
    // A failed parse may have left half a document in out.
    out = nlohmann::json();
    return false;
}

}  // namespace platform
