#include "platform/web/WebLog.h"

#include <emscripten.h>

#include <string>

namespace platform::web {

namespace {
EM_JS(void, broadside_console_log, (const char* text, int length), {
    console.log(UTF8ToString(text, length));
});
}  // namespace

void WebLog::Write(std::string_view line) {
    // One console line per log line; a line's own NULs are shown as '?'.
    std::string copy(line);
    for (char& c : copy)
        if (c == '\0') c = '?';
    broadside_console_log(copy.c_str(), static_cast<int>(copy.size()));
    last_ = std::move(copy);
}

}  // namespace platform::web
