// The simulator's human player: its option, its pace against the built-in
// bot's, and that its runs record and replay like any other.
#include "play/HumanBot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/Utility.h"
#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "play/SimFiles.h"
#include "play/Json.h"
#include "play/Options.h"
#include "play/Simulator.h"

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

// The player acts on what it saw one reaction time earlier: a still chain
// staged with two balls of the loaded colour; just before the player's
// finger comes down (less than its perception delay before), the chain is
// moved on behind its back. The shot still goes where the pair was a
// reaction earlier, and the look it acted on is that old.
TEST(HumanPlayer, AimsFromWhatItSawOneReactionTimeEarlier) {
    sim::Options o = Level("1-1", 3, true, false);
    o.seconds = 20;
    Simulator s(o);
    sim::Setup setup;
    std::string error;
    ASSERT_TRUE(sim::ParseSetup("set levelMaxSpeed 0\nset maxBallCount 0\n"
                                "chain 0 2 1300 3 1264 1 1228 1 1192 3 1156 2 1120\n"
                                "cannon 0 1 1 1 1\n",
                                "setup", setup, error))
        << error;
    s.SetSetup(setup);
    std::optional<sim::HumanBot::Plan> seen;
    bool moved = false;
    Waypoint before{}, after{};
    float cx = 0, cy = 0;
    const double delay = s.human().settings().perceptionSeconds;
    std::optional<sim::HumanBot::Plan> firstAct;
    long movedAt = -1;
    s.beforeFrame = [&](long frame, MainPage& page) {
        if (moved && !firstAct && s.human().lastAction()) firstAct = s.human().lastAction();
        const auto& plan = s.human().plan();
        if (moved || !plan || page.engine().Now() < plan->actAt - delay / 2) return;
        movedAt = frame;
        seen = plan;
        const Connon* c = page.level->cannons[static_cast<size_t>(plan->cannon)].Get();
        ASSERT_NE(c, nullptr);
        cx = c->x();
        cy = c->y();
        BallLine& line = *page.level->ballLines[0];
        const Ball* target = line.balls[static_cast<size_t>(plan->ball)].Get();
        ASSERT_NE(target, nullptr);
        before = line.points[static_cast<size_t>(std::lround(target->waypoint))];
        for (auto& ref : line.balls)
            if (Ball* b = ref.Get()) b->waypoint -= 400;
        after = line.points[static_cast<size_t>(std::lround(target->waypoint))];
        moved = true;
    };
    std::ostringstream out;
    ASSERT_EQ(s.Run(out, error), Simulator::Status::Ok) << error;
    ASSERT_TRUE(seen.has_value()) << "the player made a plan";
    ASSERT_TRUE(firstAct.has_value());
    const sim::HumanBot::Plan& acted = *firstAct;
    EXPECT_EQ(acted.chain, 0);
    EXPECT_FLOAT_EQ(acted.seenWaypoint, acted.ball == 2 ? 1228 : 1192) << "the pair as it stood before the move";
    // The look it acted on is a perception delay old (to a frame), and the
    // finger came down at least a simple reaction and the shortest reach
    // after the look that planned it.
    EXPECT_NEAR(acted.actAt - acted.seenAt, delay, 1.0 / 60 + 1e-9);
    const sim::HumanBot::Settings& hs = s.human().settings();
    EXPECT_GE(acted.actAt - seen->seenAt, (hs.baseChoiceSeconds + hs.fittsBaseSeconds) * std::exp(-3 * hs.timeSpread));

    // The touch that fired: its line passes the pair where it was seen, not
    // where the chain had gone.
    const touchlog::TouchEvent* firstUp = nullptr;
    for (const auto& t : s.touches())
        if (t.frame >= movedAt && t.kind == touchlog::TouchKind::Up) {
            firstUp = &t;
            break;
        }
    ASSERT_NE(firstUp, nullptr);
    const touchlog::TouchEvent& up = *firstUp;
    // Bearings from the cannon: the shot's against where the pair was seen
    // and where it had gone.
    auto turn = [](float a, float b) {
        float d = std::fmod(std::fabs(a - b), 360.0f);
        return d > 180 ? 360 - d : d;
    };
    const float fired = Utility::GetAngle(cx, cy, up.x, up.y);
    EXPECT_LT(turn(fired, Utility::GetAngle(cx, cy, before.x, before.y)), 12);
    EXPECT_GT(turn(fired, Utility::GetAngle(cx, cy, after.x, after.y)), 30);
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
