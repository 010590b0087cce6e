#pragma once
// --- Numbers from text
// The one test of "this text is a number" shared by the readers of outside
// text (map texts, stored progress, host answers, the tools' input files):
// all of the text, in std::from_chars form (base 10, no blanks, no '+').
// Callers trim blanks or drop a sign first where their source allows them.
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace platform {

// True, with `out` set, when the whole of `text` is one number of type T (an
// integer type, float or double); false, with `out` untouched, when it is
// empty, holds anything else or is out of T's range.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

// ParseWhole, finite, and within lo ... hi (both included): the test for
// numbers with a stated range (command-line options, setup values).
template <class T>
bool ParseWholeIn(std::string_view text, T& out, T lo, T hi) {
    T value{};
    if (!ParseWhole(text, value)) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

}  // namespace platform
