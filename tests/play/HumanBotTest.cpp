// The simulator's human player: its option, its pace against the built-in
// bot's, and that its runs record and replay like any other.
#include "play/HumanBot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tools/sim/Json.h"
#include "tools/sim/Options.h"
#include "tools/sim/Simulator.h"

namespace {

using sim::JsonReader;
using sim::JsonValue;
using sim::Simulator;

JsonValue RunLevel(const sim::Options& o, std::vector<touchlog::TouchEvent>* touches = nullptr,
              const std::vector<touchlog::TouchEvent>* input = nullptr) {
    Simulator s(o);
    if (input) s.SetInput(*input);
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(s.Run(out, error), Simulator::Status::Ok) << error;
    if (touches) *touches = s.touches();
    JsonValue v;
    EXPECT_TRUE(JsonReader::Parse(s.finalLine(), v)) << s.finalLine();
    return v;
}

sim::Options Level(const std::string& name, uint64_t seed, bool human, bool bot) {
    sim::Options o;
    o.level = name;
    o.seed = seed;
    o.human = human;
    o.bot = bot || human;
    o.seconds = 40;   // long enough for a pace, short enough for the sanitizer build
    return o;
}

TEST(HumanOption, IsTheBotWithAPersonsLimits) {
    sim::Options o;
    std::string error;
    ASSERT_TRUE(sim::ParseOptions({"--level", "2-3", "--human"}, o, error)) << error;
    EXPECT_TRUE(o.human);
    EXPECT_TRUE(o.bot);
    EXPECT_FALSE(sim::ParseOptions({"--level", "2-3", "--human", "--input", "x.txt"}, o, error));
    EXPECT_NE(error.find("--human"), std::string::npos) << error;
    EXPECT_FALSE(sim::ParseOptions({"--level", "2-3", "--human=yes"}, o, error));
}

TEST(HumanPlayer, PlaysSlowerThanTheBotAndItsRunsReplay) {
    for (uint64_t seed : {1, 2}) {
        SCOPED_TRACE(seed);
        std::vector<touchlog::TouchEvent> touches;
        const JsonValue human = RunLevel(Level("1-1", seed, true, false), &touches);
        const JsonValue bot = RunLevel(Level("1-1", seed, false, true));
        EXPECT_EQ(human["player"].text, "human");
        EXPECT_EQ(human["target"].number, 1500);
        EXPECT_FALSE(bot.has("player")) << "the bot's line is as it was";
        // Shots per second of play: a person's pace is well below the bot's.
        const double humanPace = human["stats"]["shots"].number / human["seconds"].number;
        const double botPace = bot["stats"]["shots"].number / bot["seconds"].number;
        EXPECT_GT(human["stats"]["shots"].number, 10);
        EXPECT_LT(humanPace, botPace * 0.85) << humanPace << " vs " << botPace;
        EXPECT_GT(humanPace, 0.3) << "a person still fires every few seconds";

        // The recorded touches replay to the same end.
        const JsonValue replay = RunLevel(Level("1-1", seed, false, false), nullptr, &touches);
        EXPECT_EQ(replay["outcome"].text, human["outcome"].text);
        EXPECT_EQ(replay["points"].number, human["points"].number);
        EXPECT_EQ(replay["ticks"].number, human["ticks"].number);
    }
}

TEST(HumanPlayer, HandIsAnUnbiasedSpreadOfOne) {
    sim::HumanBot h;
    double sum = 0, sq = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double v = h.Normal();
        sum += v;
        sq += v * v;
    }
    EXPECT_NEAR(sum / n, 0, 0.03);
    EXPECT_NEAR(std::sqrt(sq / n), 1, 0.03);
}

}  // namespace
