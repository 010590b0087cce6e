/*
 * Turns the comma-separated numbers of the map texts into values and back, with the point
 * functions built on the single-number ones so that both coordinates follow the same rules.
 */
#include "content/MapText.h"

#include <cmath>
#include <cstdio>

#include "foundation/ScreenAdaptation.h"
#include "platform/Text.h"

namespace MapText {

bool InBounds(float x, float y) { return std::fabs(x) <= kMaxCoordinate && std::fabs(y) <= kMaxCoordinate; }

bool ParseNumber(std::string_view field, float& out) {
    field = platform::Trim(field);
    if (field.empty()) return false;
    if (field.front() == '+') field.remove_prefix(1);
    float v = 0;
    // The number is read into a local, so `out` keeps its old value when the field is malformed,
    // infinite or NaN.
    if (!platform::ParseWhole(field, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseInt(std::string_view field, int& out) {
    field = platform::Trim(field);
    if (field.empty()) return false;
    if (field.front() == '+') field.remove_prefix(1);
    return platform::ParseWhole(field, out);
}

// When only y fails, x has already been written, so the pair counts only on true.
bool ParsePoint(std::string_view text, float& x, float& y) {
    const auto f = Split(text, ',');
    return f.size() == 2 && ParseNumber(f[0], x) && ParseNumber(f[1], y);
}

std::string FormatNumber(float v) {
    // Whole values bypass %g, whose six digits would turn 1234567 into 1.23457e+06; 100.2 takes it
    // and prints without float noise.
    if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string FormatPoint(float x, float y) { return FormatNumber(x) + "," + FormatNumber(y); }

float ClipShift() { return 100.0f * ScreenAdaptation::clip_width; }

float PolylineLength(const std::vector<content::TrackPoint>& corners) {
    float total = 0;
    // Starting at 1 makes an empty or one-corner list give 0.
    for (size_t i = 1; i < corners.size(); ++i)
        total += std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
    return total;
}

}  // namespace MapText
