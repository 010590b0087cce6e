// The number test every outside reader uses, and the readers built on it.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "flow/GameData.h"
#include "content/MapText.h"
#include "platform/Numbers.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// Runs both whole-text parsers for one signed number type. Refusing the text is fine; only an
// accepted value is held to the rules.
template <class T>
void Whole(std::string_view text) {
    T v{};
    if (platform::ParseWhole(text, v)) {
        // All of the text, no blanks, no '+', no hex prefix.
        fuzz::Check(!text.empty() && text.front() != ' ' && text.front() != '+' && text.find('x') == std::string_view::npos &&
                    text.find('X') == std::string_view::npos);
    }
    T r{};
    if (platform::ParseWholeIn(text, r, T(-100), T(100))) {
        fuzz::Check(r >= T(-100) && r <= T(100));
        if constexpr (std::is_floating_point_v<T>) fuzz::Check(std::isfinite(r));
    }
}

}  // namespace

// Gives the same bytes to each reader in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Whole<int>(text);
    Whole<long>(text);
    Whole<long long>(text);
    Whole<float>(text);
    Whole<double>(text);
    // Unsigned numbers stay out of Whole, because T(-100) would wrap to a huge lower bound there.
    uint64_t u = 0;
    (void)platform::ParseWhole(text, u);
    int i = 0;
    (void)GameData::ParseInt(text, i);
    float f = 0;
    if (MapText::ParseNumber(text, f)) fuzz::Check(std::isfinite(f));
    float x = 0, y = 0;
    (void)MapText::ParsePoint(text, x, y);
    // Whatever the text holds, the list may only contain values within the bounds passed in.
    for (int v : GameData::ParseList(text, "fuzz", 0, GameData::kMaxLevelScore))
        fuzz::Check(v >= 0 && v <= GameData::kMaxLevelScore);
    return 0;
}
