// The pipe host's answer lines and the JSON strings inside them.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Json.h"
#include "platform/host/PipeHost.h"
#include "tests/fuzz/FuzzInput.h"

using platform::PipeHost;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    PipeHost::Answer answer;
    std::string error;
    if (PipeHost::DecodeAnswer(line, answer, error)) {
        // What the host sent is what an event line carries back, exactly.
        const std::string event = PipeHost::EncodeEvent(answer.method, answer.arg);
        fuzz::Check(!event.empty() && event.back() == '\n');
        const std::string object = "{\"object\": \"" + platform::EscapeJson(answer.object) + "\", \"method\": \"" +
                                   platform::EscapeJson(answer.method) + "\", \"arg\": \"" +
                                   platform::EscapeJson(answer.arg) + "\"}";
        PipeHost::Answer back;
        fuzz::Check(PipeHost::DecodeAnswer(object, back, error));
        fuzz::Check(back.object == answer.object && back.method == answer.method && back.arg == answer.arg);
    } else {
        fuzz::Check(!error.empty());
    }
    // Any text survives an escape and a read back; only bytes that are not
    // UTF-8 (0x80 and above) may make the escaped text unreadable.
    const std::string quoted = "\"" + platform::EscapeJson(line) + "\"";
    nlohmann::json out;
    if (platform::ParseJson(quoted, out, error)) {
        fuzz::Check(out.is_string() && out.get<std::string>() == line);
    } else {
        bool ascii = true;
        for (unsigned char c : line) ascii = ascii && c < 0x80;
        fuzz::Check(!ascii);
    }
    return 0;
}
