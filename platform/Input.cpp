/*
 * Converts between keys and their text names through one table indexed by the key's numeric value.
 */
#include "platform/Input.h"

namespace platform {

namespace {
// Keep this in the order of Key's values, since both lookups rely on position.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "Escape", "Enter", "Space", "Tab", "Left", "Right", "Up", "Down", "PageUp", "PageDown",
    "A", "D", "S", "W",
    "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadLeftShoulder", "PadRightShoulder",
    "PadUp", "PadDown", "PadLeft", "PadRight",
    "StickLeft", "StickRight", "StickUp", "StickDown",
};
}  // namespace

std::string_view KeyName(Key key) {
    const size_t i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

// Matching is exact, including case; unknown names give Key::None.
Key KeyNamed(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::None;
}

}  // namespace platform
