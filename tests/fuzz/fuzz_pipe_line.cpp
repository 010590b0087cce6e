// The pipe host's answer lines and the JSON strings inside them.
#include <cstdint>
#include <string>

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
    // Any bytes survive an escape and a read back.
    const std::string quoted = "\"" + platform::EscapeJson(line) + "\"";
    size_t pos = 0;
    std::string out;
    fuzz::Check(platform::ReadJsonString(quoted, pos, out, error));
    fuzz::Check(out == line && pos == quoted.size());
    return 0;
}
