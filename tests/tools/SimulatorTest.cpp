// Staged situations played through the simulator, touch by touch: the game's
// rules as a player meets them, from a finger on the screen to the score.
#include "tools/sim/Simulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "tools/sim/Json.h"

namespace {

using sim::JsonReader;
using sim::JsonValue;
using sim::Simulator;

// Everything a test looks at is copied in here, because the simulator and its page are destroyed
// when Play returns.
struct Played {
    Simulator::Status status = Simulator::Status::Ok;
    std::string error;
    std::vector<JsonValue> ticks;   // the trace, one per level tick
    JsonValue last;                 // the final line
    std::vector<PointsPopup> popups;
    long loadedFrame = -1;
    // Geometry read after the run.
    std::vector<Waypoint> track;
    float cannonX = 0, cannonY = 0;
};

// Tracing is switched on because Play fills its ticks from the trace; without it only the final
// line would come back.
sim::Options RunOptions(const std::string& level, double seconds, uint64_t seed = 1) {
    sim::Options o;
    o.level = level;
    o.seconds = seconds;
    o.seed = seed;
    o.trace = true;
    return o;
}

// The setup, the touches and the page hook are all in place before Run, which plays the whole game
// in one call. Afterwards the printed lines are parsed back and the geometry is read from the
// page.
Played Play(const sim::Options& options, const std::string& setupText, std::vector<sim::TouchEvent> touches = {}) {
    Played p;
    Simulator s(options);
    sim::Setup setup;
    std::string error;
    // This has to be EXPECT, since the ASSERT macros return without a value and do not compile in
    // a function that returns one.
    EXPECT_TRUE(sim::ParseSetup(setupText, "setup", setup, error)) << error;
    s.SetSetup(setup);
    s.SetInput(std::move(touches));
    // The pop-up hook belongs to the page, so it is attached when the simulator hands the page
    // over. Capturing p by reference works because p is declared before s and outlives it.
    s.onPage = [&p](MainPage& page) {
        page.onShowPoints = [&p](const PointsPopup& popup) { p.popups.push_back(popup); };
    };
    std::ostringstream out;
    p.status = s.Run(out, p.error);
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
        JsonValue v;
        EXPECT_TRUE(JsonReader::Parse(line, v, &error)) << error << "\n" << line;
        // Only the final line carries "outcome", and that is how it is told from a tick.
        if (v.has("outcome")) p.last = v;
        else p.ticks.push_back(std::move(v));
    }
    p.loadedFrame = s.loadedFrame();
    // A run that ended in an error may have left no page or level, so each step is checked and the
    // track then stays empty.
    if (MainPage* page = s.page(); page && page->level && !page->level->ballLines.empty()) {
        p.track = page->level->ballLines[0]->points;
        if (const Connon* c = page->level->cannons.empty() ? nullptr : page->level->cannons[0].Get()) {
            p.cannonX = c->x();
            p.cannonY = c->y();
        }
    }
    return p;
}

// A shot from cannon 0 at the track point of waypoint `w`, in frame `frame`.
std::vector<sim::TouchEvent> ShotAt(const Played& geometry, float w, long frame) {
    const Waypoint& p = geometry.track[static_cast<size_t>(std::lround(w))];
    return {{frame, sim::TouchKind::Down, p.x, p.y},
            {frame, sim::TouchKind::Drag, p.x, p.y},
            {frame, sim::TouchKind::Up, p.x, p.y}};
}

int BallsIn(const JsonValue& tick, size_t chain = 0) {
    return static_cast<int>(tick["chains"][chain]["balls"].size());
}

// Two staged balls of colour 1 halfway along the first track of 1-1, the
// chain standing still and no new balls entering: the stage for a shot.
const char* kStill = "set levelMaxSpeed 0\nset maxBallCount 0\n";

// SetUp plays one second of 1-1 just to learn its track, its cannon and the frame in which it
// loaded. Each test then writes its setup relative to mid_ and plays the level afresh.
class SimulatorScenario : public ::testing::Test {
protected:
    void SetUp() override {
        geometry_ = Play(RunOptions("1-1", 1), "");
        ASSERT_EQ(geometry_.status, Simulator::Status::Ok) << geometry_.error;
        // With more than 600 waypoints the middle lies above 300, so the largest offset used here,
        // 200, stays on the track.
        ASSERT_GT(geometry_.track.size(), 600u);
        // The shots are timed from this frame, and -1 would mean that the level never loaded.
        ASSERT_GE(geometry_.loadedFrame, 0);
        // Somewhere in the middle of the track, in plain view of cannon 0.
        mid_ = static_cast<float>(geometry_.track.size()) * 0.5f;
    }
    std::string Chain(const std::string& balls) const { return "chain 0 " + balls + "\n"; }
    // The waypoint is cut to a whole number: with mid_ at 500.5, At(18) gives "518" and At(-18)
    // gives "482", 36 apart.
    std::string At(float offset) const { return std::to_string(static_cast<int>(mid_ + offset)); }

    Played geometry_;
    float mid_ = 0;
};

TEST_F(SimulatorScenario, ShotBetweenTwoOfItsColourBurstsThreeAndPays36) {
    // The balls go front first, so the larger offset comes before the smaller. At 36 waypoints
    // apart they touch, and the shot is aimed at the point between them.
    const std::string setup = std::string(kStill) + Chain("1 " + At(18) + " 1 " + At(-18)) + "cannon 0 1\n";
    const Played p = Play(RunOptions("1-1", 8), setup, ShotAt(geometry_, mid_, geometry_.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    ASSERT_FALSE(p.ticks.empty());
    EXPECT_EQ(BallsIn(p.ticks.front()), 2);
    bool inserting = false;
    // A ball is listed in pushBalls only while it is being pressed into the chain, so every tick
    // is searched instead of just the last.
    for (const JsonValue& t : p.ticks) inserting = inserting || t["chains"][0]["pushBalls"].number > 0;
    EXPECT_TRUE(inserting) << "the shot never flew into the chain";
    EXPECT_EQ(BallsIn(p.ticks.back()), 0);
    EXPECT_EQ(p.last["points"].number, 36);
    EXPECT_EQ(p.last["stats"]["shots"].number, 1);
    EXPECT_EQ(p.ticks.back()["chainBonus"].number, 1);
    int paid = 0;
    for (const PointsPopup& popup : p.popups) paid += popup.score;
    // The pop-ups must add up to the score, so that the player is shown exactly what was paid.
    EXPECT_EQ(paid, 36);
}

TEST_F(SimulatorScenario, FifthBurstingShotInARowPaysChainFive) {
    // The bonus is staged at 4, as if four shots had already burst in a row. This burst raises it
    // to 5, and its 36 points become 180.
    const std::string setup = std::string(kStill) + "set chainBonus 4\n" + Chain("2 " + At(18) + " 2 " + At(-18)) +
                              "cannon 0 2\n";
    const Played p = Play(RunOptions("1-1", 8), setup, ShotAt(geometry_, mid_, geometry_.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    EXPECT_EQ(p.last["points"].number, 36 * 5);
    EXPECT_EQ(p.last["stats"]["maxChainStat"].number, 5);
    bool label = false;
    for (const PointsPopup& popup : p.popups) label = label || (popup.label == "Chain" && popup.comboNum == 5);
    EXPECT_TRUE(label) << "no \"Chain\" 5 pop-up";
}

TEST_F(SimulatorScenario, GapClosingOntoItsColourBurstsAsComboPayingDouble) {
    // 2 2 | 1 1 | 2 touching: the shot bursts the 1s, the 2s either side of
    // the gap pull together and burst as a combo.
    const std::string setup = std::string(kStill) +
                              Chain("2 " + At(90) + " 2 " + At(54) + " 1 " + At(18) + " 1 " + At(-18) + " 2 " +
                                    At(-54)) +
                              "cannon 0 1\n";
    const Played p = Play(RunOptions("1-1", 10), setup, ShotAt(geometry_, mid_, geometry_.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    // The first three pay 36. The three 2s that meet across the gap pay double, 72, which makes
    // 108 in all.
    EXPECT_EQ(p.last["points"].number, 36 + 72);
    EXPECT_EQ(p.last["stats"]["combosStat"].number, 1);
    EXPECT_EQ(p.last["stats"]["maxCombosStat"].number, 2);
    bool closing = false;
    // snapBalls is filled only while a gap is open, so it has to be caught in some tick along the
    // way.
    for (const JsonValue& t : p.ticks) closing = closing || t["chains"][0]["snapBalls"].number > 0;
    EXPECT_TRUE(closing) << "the gap was never recorded";
    bool label = false;
    for (const PointsPopup& popup : p.popups) label = label || (popup.label == "Combo" && popup.comboNum == 2);
    EXPECT_TRUE(label) << "no \"Combo\" 2 pop-up";
    // Five staged balls and the shot make six, and two bursts of three leave none.
    EXPECT_EQ(BallsIn(p.ticks.back()), 0);
}

TEST_F(SimulatorScenario, BallPastTheEndLosesTheLevel) {
    const int n = static_cast<int>(geometry_.track.size());
    // Equal lowest and highest speeds pin the chain at 3, and the single ball starts 60 waypoints
    // before the end of the track with none following it.
    const std::string setup = "set levelMaxSpeed 3\nset levelMinSpeed 3\nset maxBallCount 0\nchain 0 0 " +
                              std::to_string(n - 60) + "\n";
    const Played p = Play(RunOptions("1-1", 30), setup);
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    EXPECT_EQ(p.last["outcome"].text, "lost");
    EXPECT_EQ(p.last["points"].number, 0);
    ASSERT_FALSE(p.ticks.empty());
    EXPECT_TRUE(p.ticks.back()["loseLevel"].boolean);
    // Ending before the 30 second limit shows that the loss itself stopped the run.
    EXPECT_LT(p.last["seconds"].number, 30) << "the run should end when the game-over window opens";
}

TEST_F(SimulatorScenario, LastBurstAfterTheScoreTargetWinsWithTheBonusWalk) {
    // The target of 30 lies below the 36 that one burst pays, so the same shot reaches the target
    // and empties the chain.
    const std::string setup = std::string(kStill) + "set stopScore 30\n" + Chain("3 " + At(18) + " 3 " + At(-18)) +
                              "cannon 0 3\n";
    const Played p = Play(RunOptions("1-1", 20), setup, ShotAt(geometry_, mid_, geometry_.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    EXPECT_EQ(p.last["outcome"].text, "won");
    // The walk pays 51, 52, ... in steps of 40 waypoints from where the run
    // burst (its front ball, a little ahead of the staged pair) to the hole.
    const int points = static_cast<int>(p.last["points"].number);
    // The number of steps is not reported, so it is worked out from the score. For 139 points the
    // loop adds 51 and 52 and stops at two steps; 140 would run on to 192 and fail the equality
    // below.
    int steps = 0, bonus = 0;
    while (36 + bonus < points) bonus += 51 + steps++;
    EXPECT_EQ(36 + bonus, points) << "not 36 and a whole walk";
    // The exact start of the walk varies a little, so the steps are held between bounds. With 1000
    // waypoints and mid_ at 500 this is 460, which allows 9 to 12 steps.
    const double toHole = static_cast<double>(geometry_.track.size()) - 40 - mid_;
    EXPECT_GE(steps, static_cast<int>(std::floor((toHole - 90) / 40)));
    EXPECT_LE(steps, static_cast<int>(std::ceil((toHole + 18) / 40)));
    EXPECT_TRUE(p.ticks.back()["reachedScoreStop"].boolean);
}

TEST_F(SimulatorScenario, StagedCannonColoursLoadInTurn) {
    // The lone ball of colour 5 matches none of the loaded colours, so no shot can burst it and
    // end the level early.
    const std::string setup = std::string(kStill) + Chain("5 " + At(200)) + "cannon 0 4 6 7\n";
    // Throw two balls away upwards and watch the reloads.
    std::vector<sim::TouchEvent> touches;
    // The second shot comes 120 frames after the first, which leaves the cannon time to load
    // again.
    for (long f : {geometry_.loadedFrame, geometry_.loadedFrame + 120}) {
        touches.push_back({f, sim::TouchKind::Down, geometry_.cannonX, 60});
        touches.push_back({f, sim::TouchKind::Up, geometry_.cannonX, 60});
    }
    const Played p = Play(RunOptions("1-1", 6), setup, touches);
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    std::vector<int> seen;
    for (const JsonValue& t : p.ticks) {
        const JsonValue& c = t["cannons"][0];
        // The colour is null while the cannon holds no ball, so those ticks are skipped. Repeats
        // are folded together: 4, 4, null, 6, 7, 7 is kept as 4, 6, 7. Two equal colours in a row
        // would merge into one, so the staged ones must differ.
        if (c["color"].isNull()) continue;
        const int colour = static_cast<int>(c["color"].number);
        if (seen.empty() || seen.back() != colour) seen.push_back(colour);
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 6, 7}));
}

TEST(SimulatorSetup, ChainsAndCannonsMustExistInTheLevel) {
    struct Case {
        const char* setup;
        const char* fragment;
    };
    // These lines are well formed and pass ParseSetup. Only Run can refuse them, because it takes
    // the loaded level to know how many chains and cannons there are and how long the track is.
    const Case cases[] = {
        {"chain 5 1 100\n", "chain 5 does not exist"},
        {"cannon 9 1\n", "cannon 9 does not exist"},
        {"chain 0 1 99999\n", "past the hole"},
    };
    for (const Case& c : cases) {
        const Played p = Play(RunOptions("1-1", 3), c.setup);
        EXPECT_EQ(p.status, Simulator::Status::BadInput) << c.setup;
        EXPECT_NE(p.error.find(c.fragment), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line: " << p.error;
    }
}

TEST(SimulatorBot, WinsTheFirstLevelForMostSeeds) {
    int won = 0;
    const int runs = 6;
    for (int seed = 1; seed <= runs; ++seed) {
        sim::Options o;
        o.level = "1-1";
        o.seed = static_cast<uint64_t>(seed);
        o.bot = true;
        Simulator s(o);
        std::ostringstream out;
        std::string error;
        ASSERT_EQ(s.Run(out, error), Simulator::Status::Ok) << error;
        won += s.outcome() == "won";
        // Counting the shots keeps a win from passing if the bot hardly played.
        EXPECT_GE(s.bot().shotsFired(), 5) << "seed " << seed;
    }
    // One lost seed in six is tolerated, so five wins are enough.
    EXPECT_GE(won, runs - 1);
}

TEST(SimulatorBot, ReplayOfItsTouchesReproducesTheRun) {
    sim::Options o;
    o.level = "4-2";
    o.seed = 11;
    o.bot = true;
    // With the trace on, the two runs are compared tick by tick and not just by their results.
    o.trace = true;
    Simulator first(o);
    std::ostringstream a;
    std::string error;
    ASSERT_EQ(first.Run(a, error), Simulator::Status::Ok) << error;
    ASSERT_FALSE(first.touches().empty());

    // Through the text format, as --record and --input do.
    std::string log;
    // The text must carry each touch without loss, as a slightly moved point could send a shot
    // elsewhere and change the rest of the game.
    for (const sim::TouchEvent& t : first.touches()) log += sim::FormatTouch(t);
    std::vector<sim::TouchEvent> touches;
    ASSERT_TRUE(sim::ParseTouchLog(log, "record", touches, error)) << error;

    // The bot must be off so that the second run gets its touches from the log alone. The level,
    // the seed and the trace setting stay as they were.
    o.bot = false;
    Simulator second(o);
    second.SetInput(touches);
    std::ostringstream b;
    ASSERT_EQ(second.Run(b, error), Simulator::Status::Ok) << error;
    EXPECT_EQ(first.finalLine(), second.finalLine());
    // The comparison is wrapped in EXPECT_TRUE so that a failure prints the short message and not
    // two whole traces.
    EXPECT_TRUE(a.str() == b.str()) << "the traces differ";
}

}  // namespace
