#pragma once
// --- What the game makes of keys and game-pad controls
// One table turns an engine key (platform/Input.h) into a command for the
// page being shown; the pages answer a command by tapping the button or
// thumb a finger would tap, or by calling the touch handlers a finger would
// reach, so keys and pads never take a way of their own into the game.
//
//   Esc, pad B          Back: pause in a level, close the open window (its
//                       close or resume button), map -> menu, menu -> quit?
//   Enter, Space, pad A Confirm: the focused button or thumb; in a level
//                       without a window: fire
//   pad Start           Pause in a level (Confirm elsewhere)
//   arrows, A D W S,    Left / Right / Up / Down: move the focus; in a
//   d-pad, stick        level the held keys turn the active cannon (Left and
//                       Right fast, Up and Down slowly, for fine aim) and the
//                       stick points it
//   Tab (Shift+Tab)     next (previous) cannon
//   1 ... 9             that cannon
//   shoulders           previous / next cannon; on the map: flip pages
//   PageUp, PageDown    flip map pages
#include "platform/Input.h"

enum class Command {
    None, Back, Confirm, Pause, Left, Right, Up, Down,
    NextCannon, PrevCannon, SelectCannon, PagePrev, PageNext
};

struct GameCommand {
    Command what = Command::None;
    int index = 0;              // SelectCannon: 0-based cannon index
    bool repeat = false;        // from a held key's repeat
};

// The command of a key going down (None for keys the game does not use).
GameCommand CommandFor(const platform::KeyEvent& e);

// How the held keys and the stick steer the active cannon.
struct Steer {
    float turn = 0;             // degrees per second, clockwise positive
    bool aimStick = false;      // the stick points the cannon (out of its dead zone)
    float stickBearing = 0;     // then this way, design degrees (0 up, clockwise)
};
Steer SteerFrom(const platform::KeyState& keys);

// Turn speeds of the held keys, degrees per second.
inline constexpr float kFastTurn = 120, kFineTurn = 30;
