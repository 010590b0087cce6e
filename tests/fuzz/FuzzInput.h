#pragma once
// The fuzz targets' one helper: the input split into fields at '\n' (a
// field may hold any other byte), so one input feeds a reader with several
// texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::vector<std::string> Fields(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string> out(count);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t i = 0; i < count; ++i) {
        const size_t nl = i + 1 < count ? text.find('\n') : std::string_view::npos;
        out[i] = std::string(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

// Stops a target on a broken promise (libFuzzer keeps the input).
inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace fuzz
