/*
 * Supplies gameplay with random integers, bearings, distances and text replacement. The only state
 * is the bound random source, which is not owned here, and the fallback generator used while none
 * is bound.
 */
#include "foundation/Utility.h"

#include <climits>
#include <cmath>

namespace {

platform::Random* g_random = nullptr;

platform::Random& FallbackRandom() {
    static platform::Random fallback(1);
    return fallback;
}

}  // namespace

int Utility::randRange(platform::Random& random, int min, int max) {
    if (max <= min) return min;
    if (max == INT_MAX) return random.Range(min - 1, max) + 1;  // keeps max + 1 from overflowing
    // Range leaves out its upper bound, so 1 to 6 is drawn as Range(1, 7).
    return random.Range(min, max + 1);
}

int Utility::randRange(int min, int max) { return randRange(g_random ? *g_random : FallbackRandom(), min, max); }

void Utility::UseRandom(platform::Random* random) { g_random = random; }

float Utility::GetAngle(float xstart, float ystart, float xtarget, float ytarget) {
    const float dy = std::fabs(ystart - ytarget);
    const float dx = std::fabs(xstart - xtarget);
    // Equal points have no bearing; "up" keeps NaN out of rotations and flight.
    if (dx == 0 && dy == 0) return 0;
    float a = std::atan2(dy, dx) * 57.29578f;  // atan(dy / dx), 90 when dx is 0
    // For two different points exactly one of these four cases applies, so the corrections never
    // stack. A target 3 right and 3 down has a = 45 and ends as -225, the same direction as 135.
    if (ytarget <= ystart && xstart <= xtarget) a = 90 - a;
    if (ytarget < ystart && xtarget < xstart) a = a - 90;
    if (ytarget >= ystart && xtarget <= xstart) a = 270 - a;
    if (ytarget > ystart && xtarget > xstart) a = a - 270;
    return a;
}

float Utility::md(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

std::string Utility::replace(std::string_view _allText, std::string_view _searchfor, std::string_view _replacement) {
    // An empty search text would match at the same place for ever.
    if (_searchfor.empty()) return std::string(_allText);
    std::string out;
    out.reserve(_allText.size());
    size_t from = 0;
    while (true) {
        const size_t at = _allText.find(_searchfor, from);
        if (at == std::string_view::npos) break;
        out.append(_allText, from, at - from);
        out.append(_replacement);
        // Going on behind the match keeps inserted text from being searched again.
        from = at + _searchfor.size();
    }
    out.append(_allText, from, std::string_view::npos);
    return out;
}
