/*
 * Turns raw bytes into JSON string bodies and back, one byte at a time. Reading moves a single
 * position, shared by reference with the hex helper, so the caller can go on parsing where the
 * string ended. Both directions append to the given string and don't clear it; after a failed
 * read, it still holds what was decoded up to then.
 */
#include "platform/Json.h"

namespace platform {

namespace {

bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

// Four hex digits at text[pos], any case.
bool Hex4(std::string_view text, size_t& pos, unsigned& out) {
    // Too little text leaves `pos` alone, while a wrong digit leaves it just past that digit.
    if (pos + 4 > text.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = text[pos++];
        out <<= 4;
        if (c >= '0' && c <= '9') out |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') out |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') out |= static_cast<unsigned>(c - 'A' + 10);
        else return false;
    }
    return true;
}

// The first byte tells the length and each later one carries six bits: 0xE9 becomes 0xC3 0xA9. The
// reader passes no surrogates and nothing above 0x10FFFF, so four bytes are enough.
void AppendUtf8(unsigned cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void AppendJsonEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    // Unsigned, because with a signed char the bytes of UTF-8 text would be negative and fall into
    // the control character branch.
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

bool ReadJsonString(std::string_view text, size_t& pos, std::string& out, std::string& error) {
    if (pos >= text.size() || text[pos] != '"') return Fail(error, "expected a string");
    ++pos;
    while (true) {
        if (pos >= text.size()) return Fail(error, "unterminated string");
        const unsigned char c = static_cast<unsigned char>(text[pos++]);
        if (c == '"') return true;
        // Bytes from 0x80 up pass as they are; whether they form valid UTF-8 is not checked.
        if (c < 0x20) return Fail(error, "control character inside a string");
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        // A backslash may be the last character of the text.
        if (pos >= text.size()) return Fail(error, "unterminated string");
        switch (text[pos++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!Hex4(text, pos, cp)) return Fail(error, "bad \\u escape");
                if (cp >= 0xD800 && cp < 0xDC00) {
                    unsigned low = 0;
                    // The length test comes first, so that neither character is read past the end.
                    const bool paired = pos + 2 <= text.size() && text[pos] == '\\' && text[pos + 1] == 'u';
                    if (paired) pos += 2;
                    if (!paired || !Hex4(text, pos, low) || low < 0xDC00 || low >= 0xE000)
                        return Fail(error, "unpaired surrogate in \\u escape");
                    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    // A low half is valid only right after a high one, which the branch above has
                    // already consumed.
                    return Fail(error, "unpaired surrogate in \\u escape");
                }
                AppendUtf8(cp, out);
                break;
            }
            default: return Fail(error, "bad escape");
        }
    }
}

}  // namespace platform
