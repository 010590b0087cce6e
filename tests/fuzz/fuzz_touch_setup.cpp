// The simulator's and the game's input files: touch logs and setups.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzInput.h"
#include "play/SimFiles.h"
#include "foundation/TouchLog.h"

// Feeds the same bytes to both parsers. Refusal is a valid outcome, but it must come with a
// reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<touchlog::TouchEvent> touches;
    std::string error;
    if (touchlog::ParseTouchLog(text, "fuzz", touches, error)) {
        // A log written back reads the same, to the bit.
        std::string again;
        // Each accepted event is formatted and the joined text parsed again, so writer and reader
        // must agree on every field.
        for (const auto& t : touches) again += touchlog::FormatTouch(t);
        std::vector<touchlog::TouchEvent> back;
        fuzz::Check(touchlog::ParseTouchLog(again, "again", back, error));
        // Sizes are compared first, because the loop below indexes touches by the length of back.
        fuzz::Check(back.size() == touches.size());
        for (size_t i = 0; i < back.size(); ++i)
            fuzz::Check(back[i].frame == touches[i].frame && back[i].kind == touches[i].kind &&
                        back[i].x == touches[i].x && back[i].y == touches[i].y);
    } else {
        // The reason must also fit on one line.
        fuzz::Check(!error.empty() && error.find('\n') == std::string::npos);
    }
    sim::Setup setup;
    if (!sim::ParseSetup(text, "fuzz", setup, error)) fuzz::Check(!error.empty());
    return 0;
}
