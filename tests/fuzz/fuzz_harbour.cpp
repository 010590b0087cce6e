// The harbour's readers of what clients send: request bodies (a run's
// submission, a save, a name, a run's start), the touch log inside a
// submission, and site addresses.
#include <cstdint>
#include <string>
#include <vector>

#include "harbour/Readers.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    harbour::SubmitRequest submit;
    if (harbour::ReadSubmit(text, submit, error)) {
        fuzz::Check(submit.touches.size() <= harbour::kMaxTouchLogBytes);
        fuzz::Check(submit.fps >= harbour::kMinFps && submit.fps <= harbour::kMaxFps);
        fuzz::Check(harbour::ValidLevel(submit.level));
        std::vector<touchlog::TouchEvent> touches;
        if (!harbour::ReadTouches(submit.touches, touches, error)) fuzz::Check(!error.empty());
    } else {
        fuzz::Check(!error.empty());
    }
    std::vector<touchlog::TouchEvent> touches;
    if (harbour::ReadTouches(text, touches, error))
        for (const auto& t : touches) fuzz::Check(t.frame >= 0);
    harbour::SaveRequest save;
    if (harbour::ReadSave(text, save, error)) {
        for (long long v : save.stars) fuzz::Check(v >= 0 && v <= 3);
        // Merging never lowers a level.
        const auto merged = harbour::MergeHigher(save.stars, save.scores);
        for (size_t i = 0; i < save.stars.size(); ++i) fuzz::Check(merged[i] >= save.stars[i]);
        std::vector<long long> back;
        fuzz::Check(harbour::ReadList(harbour::WriteList(save.scores), 1000, harbour::kMaxPoints, back) &&
                    back == save.scores);
    }
    std::string name;
    if (harbour::ReadName(text, name, error)) fuzz::Check(harbour::ValidName(name));
    std::string level;
    if (harbour::ReadStartRun(text, level, error)) fuzz::Check(harbour::ValidLevel(level));
    std::string rel;
    if (harbour::ReadSitePath(text, rel)) {
        fuzz::Check(!rel.empty() && rel[0] != '/');
        fuzz::Check(("/" + rel + "/").find("/../") == std::string::npos);
        fuzz::Check(rel.find('\0') == std::string::npos);
    }
    return 0;
}
