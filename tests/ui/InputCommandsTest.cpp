/*
 * Checks the two routes from input to game actions. CommandFor turns one key event into a command
 * and an index, and is tested row by row from a table. SteerFrom reads the held keys and the stick
 * from a KeyState and gives a turn amount or a bearing. The second test changes one KeyState step
 * by step, so an expectation depends on what earlier lines left in it.
 */
#include "ui/InputCommands.h"

#include <gtest/gtest.h>

using platform::Key;

namespace {

// One table: every key the game hears and the command it gives.
TEST(InputCommands, KeysAndPadControlsGiveTheirCommands) {
    struct Case {
        Key key;
        bool shift;
        Command what;
        // Counts from zero: Digit1 selects index 0 and Digit9 index 8. Commands that pick no
        // cannon by number expect 0.
        int index;
    };
    const Case cases[] = {
        {Key::Escape, false, Command::Back, 0},      {Key::PadB, false, Command::Back, 0},
        {Key::Enter, false, Command::Confirm, 0},    {Key::Space, false, Command::Confirm, 0},
        {Key::PadA, false, Command::Confirm, 0},     {Key::PadStart, false, Command::Pause, 0},
        {Key::Left, false, Command::Left, 0},        {Key::A, false, Command::Left, 0},
        {Key::PadLeft, false, Command::Left, 0},     {Key::StickLeft, false, Command::Left, 0},
        {Key::D, false, Command::Right, 0},          {Key::W, false, Command::Up, 0},
        {Key::S, false, Command::Down, 0},           {Key::StickDown, false, Command::Down, 0},
        {Key::Tab, false, Command::NextCannon, 0},   {Key::Tab, true, Command::PrevCannon, 0},
        {Key::PadLeftShoulder, false, Command::PrevCannon, 0},
        {Key::PadRightShoulder, false, Command::NextCannon, 0},
        {Key::PageUp, false, Command::PagePrev, 0},  {Key::PageDown, false, Command::PageNext, 0},
        {Key::Digit1, false, Command::SelectCannon, 0}, {Key::Digit9, false, Command::SelectCannon, 8},
        {Key::PadX, false, Command::None, 0},
    };
    for (const Case& c : cases) {
        // The rows share the same expectation lines, so the key's name in the trace is what tells
        // a failing row apart.
        SCOPED_TRACE(std::string(platform::KeyName(c.key)));
        const GameCommand got = CommandFor({c.key, true, false, c.shift});
        EXPECT_EQ(got.what, c.what);
        EXPECT_EQ(got.index, c.index);
    }
}

// Held keys turn the cannon, fast sideways and slowly up and down; the
// stick, out of its dead zone, points the cannon the way it is pushed.
TEST(InputCommands, HeldKeysTurnAndTheStickPoints) {
    platform::KeyState keys;
    EXPECT_EQ(SteerFrom(keys).turn, 0);
    keys.held[static_cast<size_t>(Key::Left)] = true;
    EXPECT_EQ(SteerFrom(keys).turn, -kFastTurn);
    keys.held[static_cast<size_t>(Key::S)] = true;
    // Left and S are both held, and their turns add up with opposite signs.
    EXPECT_EQ(SteerFrom(keys).turn, -kFastTurn + kFineTurn);
    keys = {};
    keys.stickX = 0.2f;
    EXPECT_FALSE(SteerFrom(keys).aimStick) << "inside the dead zone";
    keys.stickX = 1;
    EXPECT_TRUE(SteerFrom(keys).aimStick);
    // Bearings are degrees clockwise from straight up: right is 90, up is 0. stickY is negative
    // when pushed up.
    EXPECT_NEAR(SteerFrom(keys).stickBearing, 90, 1e-3);
    keys.stickX = 0;
    keys.stickY = -1;
    EXPECT_NEAR(SteerFrom(keys).stickBearing, 0, 1e-3) << "pushed up: straight up the screen";
}

}  // namespace
