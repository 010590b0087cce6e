#pragma once
// --- JSON
// The one escaping of JSON string bodies, shared by the pipe host's event
// lines and the tools' JSON output (the simulator, the map viewer), and the
// one way JSON is read: nlohmann-json (the pipe host's answer lines, the
// browser page's answers, the tools and tests that read the simulator's lines).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// Appends `text` as the body of a JSON string (quotes not included): '"' and
// '\' are escaped, \n \r \t \b \f take their short forms and the other
// control characters become \u00XX (lower-case hex). Other bytes, UTF-8
// included, pass through as they are.
void AppendJsonEscaped(std::string& out, std::string_view text);
std::string EscapeJson(std::string_view text);

// Parses one whole JSON text (UTF-8; blanks around it allowed, nothing
// else after it) with nlohmann-json. False, with `out` null and the reason
// in `error` ("column 5: syntax error ..."), on anything else.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

// The reason of a failed parse as ParseJson gives it, from nlohmann-json's
// exception text ("[json.exception.parse_error.101] parse error at line 1,
// column 5: ..." -> "column 5: ..."), for readers with a parser of their own.
std::string JsonParseError(std::string_view what);

}  // namespace platform
