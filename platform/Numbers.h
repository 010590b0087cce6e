#pragma once
// --- Numbers from text, and back
// The one test of "this text is a number" shared by the readers of outside
// text (map texts, stored progress, host answers, the tools' input files):
// all of the text, in std::from_chars form (base 10, no blanks, no '+').
// Callers trim blanks or drop a sign first where their source allows them.
//
// FormatNumber writes a number as std::to_chars does without a format: the
// shortest text that reads back as the same value, fixed or scientific,
// whichever is shorter. Where the standard library has no floating-point
// from_chars/to_chars (the browser build's), both fall back to the C
// library with the same results.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define BROADSIDE_FLOAT_CHARCONV 1
#else
#define BROADSIDE_FLOAT_CHARCONV 0
#endif

namespace platform {

namespace numbers_detail {

// from_chars for float and double through strtod/strtof: the same grammar
// (optional '-', digits with an optional point and exponent, or inf/nan;
// no blanks, no '+', no hexadecimal).
template <class F>
bool ParseFloating(std::string_view text, F& out) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::string_view body = text.substr(i);
    auto lower = [](std::string_view s, std::string_view word) {
        if (s.size() != word.size()) return false;
        for (size_t k = 0; k < s.size(); ++k)
            if ((s[k] | 0x20) != word[k]) return false;
        return true;
    };
    if (!(lower(body, "inf") || lower(body, "infinity") || lower(body, "nan"))) {
        size_t digits = 0, k = 0;
        while (k < body.size() && body[k] >= '0' && body[k] <= '9') ++k, ++digits;
        if (k < body.size() && body[k] == '.') {
            ++k;
            while (k < body.size() && body[k] >= '0' && body[k] <= '9') ++k, ++digits;
        }
        if (digits == 0) return false;
        if (k < body.size() && (body[k] == 'e' || body[k] == 'E')) {
            ++k;
            if (k < body.size() && (body[k] == '+' || body[k] == '-')) ++k;
            size_t expDigits = 0;
            while (k < body.size() && body[k] >= '0' && body[k] <= '9') ++k, ++expDigits;
            if (expDigits == 0) return false;
        }
        if (k != body.size()) return false;
    }
    char buf[128];
    if (text.size() >= sizeof buf) return false;
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
    errno = 0;
    char* end = nullptr;
    F value;
    if constexpr (std::is_same_v<F, float>) value = std::strtof(buf, &end);
    else value = static_cast<F>(std::strtod(buf, &end));
    if (end != buf + text.size()) return false;
    // Out of range: overflow, or an underflow to zero of a non-zero text.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
    out = value;
    return true;
}

// The shortest round-trip text, chosen between fixed and scientific as
// std::to_chars does (the shorter; fixed on a tie).
template <class F>
char* FormatFloating(char* first, char* last, F value) {
    char out[64];
    size_t n = 0;
    if (std::isnan(value)) {
        n = static_cast<size_t>(std::snprintf(out, sizeof out, "%s", std::signbit(value) ? "-nan" : "nan"));
    } else if (std::isinf(value)) {
        n = static_cast<size_t>(std::snprintf(out, sizeof out, "%s", value < 0 ? "-inf" : "inf"));
    } else if (value == 0) {
        n = static_cast<size_t>(std::snprintf(out, sizeof out, "%s", std::signbit(value) ? "-0" : "0"));
    } else {
        constexpr int kMax = std::is_same_v<F, float> ? 9 : 17;
        char sci[48];
        int p = 1;
        for (; p <= kMax; ++p) {
            std::snprintf(sci, sizeof sci, "%.*e", p - 1, static_cast<double>(value));
            F back;
            if constexpr (std::is_same_v<F, float>) back = std::strtof(sci, nullptr);
            else back = static_cast<F>(std::strtod(sci, nullptr));
            if (back == value) break;
        }
        // sci: [-]d[.ddd]e(+|-)XX  ->  sign, digits, decimal exponent.
        const bool negative = sci[0] == '-';
        const char* s = sci + (negative ? 1 : 0);
        char digits[24];
        int nd = 0;
        for (; *s && *s != 'e'; ++s)
            if (*s != '.') digits[nd++] = *s;
        const int exp10 = std::atoi(s + 1);
        while (nd > 1 && digits[nd - 1] == '0') --nd;
        // Scientific, as to_chars writes it: d[.ddd]e(+|-)XX, two exponent digits at least.
        char a[48];
        size_t na = 0;
        if (negative) a[na++] = '-';
        a[na++] = digits[0];
        if (nd > 1) {
            a[na++] = '.';
            for (int k = 1; k < nd; ++k) a[na++] = digits[k];
        }
        na += static_cast<size_t>(std::snprintf(a + na, sizeof a - na, "e%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10)));
        // Fixed.
        char b[400];
        size_t nb = 0;
        if (negative) b[nb++] = '-';
        if (exp10 < 0) {
            b[nb++] = '0';
            b[nb++] = '.';
            for (int k = 0; k < -exp10 - 1; ++k) b[nb++] = '0';
            for (int k = 0; k < nd; ++k) b[nb++] = digits[k];
        } else if (exp10 >= nd - 1) {
            // A whole number: to_chars writes its exact digits.
            nb = static_cast<size_t>(std::snprintf(b, sizeof b, "%.0f", static_cast<double>(value)));
        } else {
            for (int k = 0; k <= exp10 || k < nd; ++k) {
                if (k == exp10 + 1) b[nb++] = '.';
                b[nb++] = k < nd ? digits[k] : '0';
            }
        }
        const char* pick = nb <= na ? b : a;
        n = nb <= na ? nb : na;
        std::memcpy(out, pick, n);
    }
    if (static_cast<size_t>(last - first) < n) return last;
    std::memcpy(first, out, n);
    return first + n;
}

}  // namespace numbers_detail

// True, with `out` set, when the whole of `text` is one number of type T (an
// integer type, float or double); false, with `out` untouched, when it is
// empty, holds anything else or is out of T's range.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
#if !BROADSIDE_FLOAT_CHARCONV
    if constexpr (std::is_floating_point_v<T>) {
        return numbers_detail::ParseFloating(text, out);
    } else
#endif
    {
        T value{};
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end) return false;
        out = value;
        return true;
    }
}

// Writes `value` into [first, last) as std::to_chars(first, last, value)
// does and returns the end of the text (`last` when it does not fit).
template <class T>
char* FormatNumber(char* first, char* last, T value) {
#if !BROADSIDE_FLOAT_CHARCONV
    if constexpr (std::is_floating_point_v<T>) {
        return numbers_detail::FormatFloating(first, last, value);
    } else
#endif
    {
        auto r = std::to_chars(first, last, value);
        return r.ec == std::errc() ? r.ptr : last;
    }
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

// A whole number with its thousands marked for a log line: "9,999".
inline std::string Thousands(long long n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace platform
