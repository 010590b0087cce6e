#pragma once
// --- Keys and game-pad controls
// What a backend hands the engine besides touches: a key or pad control went
// down (or repeats while held) or came up, and where the left stick points.
// Keys are named by where they sit, not by what the game makes of them; the
// game's own mapping (ui/InputCommands.h) turns them into commands for its
// pages. The desktop backend feeds SDL's keyboard and game controllers in;
// the browser build feeds the page's key events in the same way.
//
// The stick also comes as four keys (StickLeft ... StickDown) that go down
// when it is pushed well over to a side and up when it comes back, so that
// menus can be stepped through with it like with the d-pad.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

enum class Key : uint8_t {
    None,
    // Keyboard
    Escape, Enter, Space, Tab, Left, Right, Up, Down, PageUp, PageDown,
    A, D, S, W,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    // Game pad (positions of an Xbox-style pad: A bottom, B right)
    PadA, PadB, PadX, PadY, PadStart, PadBack, PadLeftShoulder, PadRightShoulder,
    PadUp, PadDown, PadLeft, PadRight,
    StickLeft, StickRight, StickUp, StickDown,
    Count
};

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
// Whether the key is a game pad's control (its buttons, d-pad or stick).
constexpr bool IsPadKey(Key key) { return key >= Key::PadA && key < Key::Count; }

// A key's name for logs and tests ("Escape", "PadA", ...).
std::string_view KeyName(Key key);
// The key named so (Key::None when no key is).
Key KeyNamed(std::string_view name);

struct KeyEvent {
    Key key = Key::None;
    bool down = true;       // false: released
    bool repeat = false;    // a held key's automatic repeat
    bool shift = false;     // a Shift key was held
};

// Keys held now and the left stick, as of the last handled key event.
struct KeyState {
    std::array<bool, kKeyCount> held{};
    float stickX = 0, stickY = 0;   // -1 ... 1, y down; 0 inside the dead zone
    bool Held(Key k) const { return held[static_cast<size_t>(k)]; }
};

}  // namespace platform
