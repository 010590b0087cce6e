#pragma once
// --- JSON strings
// The one escaping and unescaping of JSON string bodies, shared by the pipe
// host's event and answer lines and the tools' JSON output (the simulator,
// the map viewer). Only strings: each user builds its own objects around them.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Appends `text` as the body of a JSON string (quotes not included): '"' and
// '\' are escaped, \n \r \t \b \f take their short forms and the other
// control characters become \u00XX (lower-case hex). Other bytes, UTF-8
// included, pass through as they are.
void AppendJsonEscaped(std::string& out, std::string_view text);
std::string EscapeJson(std::string_view text);

// Reads the JSON string whose opening quote is at text[pos]: appends its
// decoded bytes (\u escapes as UTF-8, surrogate pairs joined) to `out` and
// leaves `pos` just past the closing quote. False, with the reason in
// `error` and `pos` where reading stopped, on a missing quote, an
// unterminated string, a raw control character, a bad escape or an unpaired
// surrogate.
bool ReadJsonString(std::string_view text, size_t& pos, std::string& out, std::string& error);

}  // namespace platform
