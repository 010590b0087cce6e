// The simulator's setup files from outside: set values held to the ranges
// the game can play with.
#include "play/SimFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Each case is a one-line setup, parsed on its own. The first spells out the whole message, the
// others just the part that differs. A fraction is accepted for stopScore (2500.5) but refused for
// levelPoints (1.5), which takes whole numbers.
TEST(SimSetup, SetValuesOutsideTheirRangeAreRefusedWithTheRange) {
    struct Case {
        const char* text;
        const char* says;   // "" = accepted
    };
    const Case cases[] = {
        {"set levelMaxSpeed 1e30", "value '1e30' of levelMaxSpeed is not a number from 0 to 50"},
        {"set levelMaxSpeed 0", ""},
        {"set levelMinSpeed -1", "is not a number from 0 to 50"},
        {"set stopScore 2147483647", "is not a number from 0 to 9999999"},
        {"set stopScore 2500.5", ""},
        {"set levelPoints 2147483647", "is not a whole number from 0 to 9999999"},
        {"set levelPoints 1.5", "is not a whole number"},
        {"set chainBonus -2147483648", "is not a whole number from 0 to 1000000"},
        {"set numBallColors 9", "is not a whole number from 1 to 8"},
        {"set numBallColors 3", ""},
        {"set repeatOdds 0", "is not a whole number from 1 to 1000000"},
        {"set maxBallCount 1e9", "is not a whole number from 0 to 10000"},
        {"set maxBallCount 0", ""},
        {"set maxBallCount nan", "is not a number"},
        {"set maxBallCount inf", "is not a number"},
    };
    for (const Case& c : cases) {
        // A fresh setup and error for each case, so no message or value carries over from the one
        // before.
        sim::Setup setup;
        std::string error;
        const bool ok = sim::ParseSetup(c.text, "s.txt", setup, error);
        EXPECT_EQ(ok, std::string_view(c.says).empty()) << c.text << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_EQ(error.rfind("s.txt:1: ", 0), 0u) << error;
        }
    }
}

}  // namespace
