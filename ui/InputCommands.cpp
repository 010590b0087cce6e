/*
 * Translates input into game terms in two ways: CommandFor turns one key event into a single
 * command, and SteerFrom reads the keys and stick held at the moment into a turn rate and a
 * bearing. Neither keeps state, so the caller decides how often to ask and what a repeat means.
 */
#include "ui/InputCommands.h"

#include <cmath>

using platform::Key;

GameCommand CommandFor(const platform::KeyEvent& e) {
    GameCommand c;
    c.repeat = e.repeat;
    switch (e.key) {
        case Key::Escape: case Key::PadB: c.what = Command::Back; break;
        case Key::Enter: case Key::Space: case Key::PadA: c.what = Command::Confirm; break;
        case Key::PadStart: c.what = Command::Pause; break;
        case Key::Left: case Key::A: case Key::PadLeft: case Key::StickLeft: c.what = Command::Left; break;
        case Key::Right: case Key::D: case Key::PadRight: case Key::StickRight: c.what = Command::Right; break;
        case Key::Up: case Key::W: case Key::PadUp: case Key::StickUp: c.what = Command::Up; break;
        case Key::Down: case Key::S: case Key::PadDown: case Key::StickDown: c.what = Command::Down; break;
        case Key::Tab: c.what = e.shift ? Command::PrevCannon : Command::NextCannon; break;
        case Key::PadLeftShoulder: c.what = Command::PrevCannon; break;
        case Key::PadRightShoulder: c.what = Command::NextCannon; break;
        case Key::PageUp: c.what = Command::PagePrev; break;
        case Key::PageDown: c.what = Command::PageNext; break;
        default:
            if (e.key >= Key::Digit1 && e.key <= Key::Digit9) {
                c.what = Command::SelectCannon;
                // Relies on the digit keys being consecutive in Key: Digit1 gives 0 and Digit3
                // gives 2.
                c.index = static_cast<int>(e.key) - static_cast<int>(Key::Digit1);
            }
            break;
    }
    return c;
}

Steer SteerFrom(const platform::KeyState& keys) {
    Steer s;
    auto held = [&](std::initializer_list<Key> ks) {
        for (Key k : ks)
            if (keys.Held(k)) return true;
        return false;
    };
    // A group counts once however many of its keys are held, and opposite groups cancel; Left with
    // Up gives -150.
    if (held({Key::Left, Key::A, Key::PadLeft})) s.turn -= kFastTurn;
    if (held({Key::Right, Key::D, Key::PadRight})) s.turn += kFastTurn;
    if (held({Key::Up, Key::W, Key::PadUp})) s.turn -= kFineTurn;
    if (held({Key::Down, Key::S, Key::PadDown})) s.turn += kFineTurn;
    const float x = keys.stickX, y = keys.stickY;
    if (x * x + y * y > 0.35f * 0.35f) {
        s.aimStick = true;
        // This argument order measures clockwise from up: x = 0, y = -1 gives 0, and x = 1, y = 0
        // gives 90.
        s.stickBearing = std::atan2(x, -y) * 57.29578f;
    }
    return s;
}
