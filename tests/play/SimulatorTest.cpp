// Staged situations played through the simulator, touch by touch: the game's
// rules as a player meets them, from a finger on the screen to the score.
#include "play/Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/LevelHash.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "play/Json.h"

namespace {

using sim::JsonReader;
using sim::JsonValue;
using sim::Simulator;

// What a test reads from one run, copied out by Play because the simulator and its page are gone
// once Play returns. After a failed run the geometry may be empty, so check status before indexing
// into it.
struct Played {
    Simulator::Status status = Simulator::Status::Ok;
    std::string error;
    std::vector<JsonValue> ticks;   // the trace, one per level tick
    JsonValue last;                 // the final line
    std::vector<PointsPopup> popups;
    long loadedFrame = -1;
    // Geometry read after the run: track 0 and cannon 0, and all of them.
    std::vector<Waypoint> track;
    float cannonX = 0, cannonY = 0;
    std::vector<std::vector<Waypoint>> tracks;
    std::vector<int> dangerZones;
    // Null cannon references are left out, so an index here matches the level's own numbering as
    // long as none before it is null.
    std::vector<Waypoint> cannons;
};

// Tracing has to be on: Play builds its ticks from the trace lines. The fixed default seed gives
// the geometry run and the staged run the same start.
sim::Options RunOptions(const std::string& level, double seconds, uint64_t seed = 1) {
    sim::Options o;
    o.level = level;
    o.seconds = seconds;
    o.seed = seed;
    o.trace = true;
    return o;
}

// Parses the setup, runs the level with the touches and gathers trace, pop-ups and geometry. A
// setup that doesn't parse fails the calling test here; one that parses but doesn't suit the level
// comes back through status and error.
Played Play(const sim::Options& options, const std::string& setupText, std::vector<touchlog::TouchEvent> touches = {}) {
    Played p;
    Simulator s(options);
    sim::Setup setup;
    std::string error;
    EXPECT_TRUE(sim::ParseSetup(setupText, "setup", setup, error)) << error;
    s.SetSetup(setup);
    s.SetInput(std::move(touches));
    // Hooks the pop-ups as soon as the page exists, so none is missed. The callbacks write into p,
    // which is declared before the simulator and so outlives it.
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
        // The line with an outcome is the closing summary; every other line is one level tick.
        if (v.has("outcome")) p.last = v;
        else p.ticks.push_back(std::move(v));
    }
    p.loadedFrame = s.loadedFrame();
    // Has to happen while s is alive, since the page belongs to the run. Without a page, a level
    // or a chain the geometry stays empty.
    if (MainPage* page = s.page(); page && page->level && !page->level->ballLines.empty()) {
        p.track = page->level->ballLines[0]->points;
        for (const auto& chain : page->level->ballLines) {
            p.tracks.push_back(chain->points);
            p.dangerZones.push_back(chain->dangerZone);
        }
        for (const auto& ref : page->level->cannons)
            if (const Connon* c = ref.Get()) p.cannons.push_back({c->x(), c->y()});
        if (!p.cannons.empty()) {
            p.cannonX = p.cannons[0].x;
            p.cannonY = p.cannons[0].y;
        }
    }
    return p;
}

// A shot from cannon 0 at the track point of waypoint `w`, in frame `frame`.
std::vector<touchlog::TouchEvent> ShotAt(const Played& geometry, float w, long frame) {
    // A waypoint is an index into the track's points, so w is rounded to the nearest one. It has
    // to lie on the track; there is no range check.
    const Waypoint& p = geometry.track[static_cast<size_t>(std::lround(w))];
    return {{frame, touchlog::TouchKind::Down, p.x, p.y},
            {frame, touchlog::TouchKind::Drag, p.x, p.y},
            {frame, touchlog::TouchKind::Up, p.x, p.y}};
}

int BallsIn(const JsonValue& tick, size_t chain = 0) {
    return static_cast<int>(tick["chains"][chain]["balls"].size());
}

// Distance from point p to the segment a-b.
float SegmentDistance(Waypoint p, Waypoint a, Waypoint b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // t is how far along a-b the foot of the perpendicular from p falls. With a = b the length is
    // 0, and t = 0 avoids the division and measures to a.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    // Clamping makes it a segment, not an endless line: for p (5, 3), a (0, 0), b (4, 0), t is 20
    // / 16 = 1.25, cut to 1, and the distance is taken to b, about 3.16.
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Two staged balls of colour 1 halfway along the first track of 1-1, the
// chain standing still and no new balls entering: the stage for a shot.
const char* kStill = "set levelMaxSpeed 0\nset maxBallCount 0\n";

// Runs the level unstaged for one second before each test, to learn its track, its cannon and the
// frame in which it has loaded. The test then stages a second run of the same level and places
// balls and touches by those figures.
class SimulatorScenario : public ::testing::Test {
protected:
    void SetUp() override {
        geometry_ = Play(RunOptions("1-1", 1), "");
        ASSERT_EQ(geometry_.status, Simulator::Status::Ok) << geometry_.error;
        // With more than 600 points the middle is at least 300, so the offsets the tests use, from
        // -54 to 200, stay on the track.
        ASSERT_GT(geometry_.track.size(), 600u);
        ASSERT_GE(geometry_.loadedFrame, 0);
        // Somewhere in the middle of the track, in plain view of cannon 0.
        mid_ = static_cast<float>(geometry_.track.size()) * 0.5f;
    }
    std::string Chain(const std::string& balls) const { return "chain 0 " + balls + "\n"; }
    // Drops the fraction, as the setups use whole waypoints. Offsets keep their spacing: with mid_
    // at 500.5, At(18) is 518 and At(-18) is 482, still 36 apart.
    std::string At(float offset) const { return std::to_string(static_cast<int>(mid_ + offset)); }

    Played geometry_;
    float mid_ = 0;
};

// The staged pair sits 36 apart, and the shot is aimed at the point halfway between.
TEST_F(SimulatorScenario, ShotBetweenTwoOfItsColourBurstsThreeAndPays36) {
    const std::string setup = std::string(kStill) + Chain("1 " + At(18) + " 1 " + At(-18)) + "cannon 0 1\n";
    const Played p = Play(RunOptions("1-1", 8), setup, ShotAt(geometry_, mid_, geometry_.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    ASSERT_FALSE(p.ticks.empty());
    EXPECT_EQ(BallsIn(p.ticks.front()), 2);
    // Balls in pushBalls show the shot entering the chain. Without this check, a shot that missed
    // would be harder to tell from one that landed and failed to burst.
    bool inserting = false;
    for (const JsonValue& t : p.ticks) inserting = inserting || t["chains"][0]["pushBalls"].number > 0;
    EXPECT_TRUE(inserting) << "the shot never flew into the chain";
    EXPECT_EQ(BallsIn(p.ticks.back()), 0);
    EXPECT_EQ(p.last["points"].number, 36);
    EXPECT_EQ(p.last["stats"]["shots"].number, 1);
    EXPECT_EQ(p.ticks.back()["chainBonus"].number, 1);
    // The pop-ups are added up separately from the score, so what the player is shown must agree
    // with what is paid.
    int paid = 0;
    for (const PointsPopup& popup : p.popups) paid += popup.score;
    EXPECT_EQ(paid, 36);
}

// Staging chainBonus at 4 stands in for four bursting shots in a row. This shot makes it 5, and
// the 36 for three balls is paid five times: 180.
TEST_F(SimulatorScenario, FifthBurstingShotInARowPaysChainFive) {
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
    // The five balls stand 36 apart from mid_ + 90 down to mid_ - 54, so mid_ is the middle of the
    // pair of 1s and the shot goes between them.
    const Played p = Play(RunOptions("1-1", 10), setup, ShotAt(geometry_, mid_, geometry_.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    // The first burst pays 36 and the combo twice that, 108 in all. One combo is counted, yet the
    // longest series reads 2, as does the pop-up's number.
    EXPECT_EQ(p.last["points"].number, 36 + 72);
    EXPECT_EQ(p.last["stats"]["combosStat"].number, 1);
    EXPECT_EQ(p.last["stats"]["maxCombosStat"].number, 2);
    // snapBalls shows a gap being closed, which proves that the second burst came from the 2s
    // pulling together.
    bool closing = false;
    for (const JsonValue& t : p.ticks) closing = closing || t["chains"][0]["snapBalls"].number > 0;
    EXPECT_TRUE(closing) << "the gap was never recorded";
    bool label = false;
    for (const PointsPopup& popup : p.popups) label = label || (popup.label == "Combo" && popup.comboNum == 2);
    EXPECT_TRUE(label) << "no \"Combo\" 2 pop-up";
    EXPECT_EQ(BallsIn(p.ticks.back()), 0);
}

// Equal minimum and maximum speeds hold the chain at 3, and its single ball starts 60 waypoints
// before the end of the track, so the loss comes long before the 30 second limit.
TEST_F(SimulatorScenario, BallPastTheEndLosesTheLevel) {
    const int n = static_cast<int>(geometry_.track.size());
    const std::string setup = "set levelMaxSpeed 3\nset levelMinSpeed 3\nset maxBallCount 0\nchain 0 0 " +
                              std::to_string(n - 60) + "\n";
    const Played p = Play(RunOptions("1-1", 30), setup);
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    EXPECT_EQ(p.last["outcome"].text, "lost");
    EXPECT_EQ(p.last["points"].number, 0);
    ASSERT_FALSE(p.ticks.empty());
    EXPECT_TRUE(p.ticks.back()["loseLevel"].boolean);
    EXPECT_LT(p.last["seconds"].number, 30) << "the run should end when the game-over window opens";
}

// The target of 30 is below the 36 that one burst pays, so a single shot both reaches the target
// and clears the chain.
TEST_F(SimulatorScenario, LastBurstAfterTheScoreTargetWinsWithTheBonusWalk) {
    const std::string setup = std::string(kStill) + "set stopScore 30\n" + Chain("3 " + At(18) + " 3 " + At(-18)) +
                              "cannon 0 3\n";
    const Played p = Play(RunOptions("1-1", 20), setup, ShotAt(geometry_, mid_, geometry_.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    EXPECT_EQ(p.last["outcome"].text, "won");
    // The walk pays 51, 52, ... in steps of 40 waypoints from where the run
    // burst (its front ball, a little ahead of the staged pair) to the hole.
    const int points = static_cast<int>(p.last["points"].number);
    // Rebuilds the walk from the total: adds 51, 52 and so on until the score is reached or
    // passed. Two steps would give 36 + 51 + 52 = 139; a total that falls between two sums fails
    // the equality below.
    int steps = 0, bonus = 0;
    while (36 + bonus < points) bonus += 51 + steps++;
    EXPECT_EQ(36 + bonus, points) << "not 36 and a whole walk";
    const double toHole = static_cast<double>(geometry_.track.size()) - 40 - mid_;
    // The exact starting ball isn't known, so the count gets a range. With toHole at 1000, the
    // walk may take from floor(910 / 40) = 22 to ceil(1018 / 40) = 26 steps.
    EXPECT_GE(steps, static_cast<int>(std::floor((toHole - 90) / 40)));
    EXPECT_LE(steps, static_cast<int>(std::ceil((toHole + 18) / 40)));
    EXPECT_TRUE(p.ticks.back()["reachedScoreStop"].boolean);
}

// The three colours differ from one another because the loop below records changes of colour; two
// equal ones in a row would read as one.
TEST_F(SimulatorScenario, StagedCannonColoursLoadInTurn) {
    const std::string setup = std::string(kStill) + Chain("5 " + At(200)) + "cannon 0 4 6 7\n";
    // Throw two balls away upwards and watch the reloads.
    std::vector<touchlog::TouchEvent> touches;
    // The throws are 120 frames apart, which gives the second colour time to load before it is
    // thrown.
    for (long f : {geometry_.loadedFrame, geometry_.loadedFrame + 120}) {
        touches.push_back({f, touchlog::TouchKind::Down, geometry_.cannonX, 60});
        touches.push_back({f, touchlog::TouchKind::Up, geometry_.cannonX, 60});
    }
    const Played p = Play(RunOptions("1-1", 6), setup, touches);
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    std::vector<int> seen;
    for (const JsonValue& t : p.ticks) {
        const JsonValue& c = t["cannons"][0];
        // A cannon with no colour is between balls, so the tick is skipped and not recorded as a
        // change.
        if (c["color"].isNull()) continue;
        const int colour = static_cast<int>(c["color"].number);
        if (seen.empty() || seen.back() != colour) seen.push_back(colour);
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 6, 7}));
}

// One burst takes the score past the target. The test then follows the chain tick by tick, to see
// how far it backs up, that no ball joins it and which colours the cannons hold.
TEST_F(SimulatorScenario, ReachingTheTargetBacksTheChainUpOnceAndLoadsOnlyColoursOnTheTrack) {
    const int n = static_cast<int>(geometry_.track.size());
    const int danger = geometry_.dangerZones[0];
    // Both balls start beyond the beginning of the danger zone, 36 apart, so there is something to
    // back up.
    const int front = danger + 50, second = danger + 14;
    // A pair to burst behind the back-up's end, on a line of fire that passes
    // the two balls near the hole.
    const Waypoint cannon{geometry_.cannonX, geometry_.cannonY};
    int target = -1;
    // Searches from 220 before the danger zone towards the start of the track in steps of 10, and
    // takes the first point whose line from the cannon stays more than 50 away from both front
    // balls. Otherwise the shot could strike one of them before it reaches the pair.
    for (int w = danger - 220; w > 200 && target < 0; w -= 10) {
        const Waypoint& p = geometry_.track[static_cast<size_t>(w)];
        if (p.y < 60) continue;
        if (SegmentDistance(geometry_.track[static_cast<size_t>(front)], cannon, p) > 50 &&
            SegmentDistance(geometry_.track[static_cast<size_t>(second)], cannon, p) > 50)
            target = w;
    }
    ASSERT_GT(target, 0) << "no clear line of fire on 1-1";
    // maxBallCount is not set to 0 as in kStill. With entry shut off from the start, the check
    // that no ball enters after the target would prove nothing.
    const std::string setup = "set levelMaxSpeed 0\nset stopScore 30\n" +
                              Chain("0 " + std::to_string(front) + " 1 " + std::to_string(second) + " 2 " +
                                    std::to_string(target + 18) + " 2 " + std::to_string(target - 18)) +
                              "cannon 0 2\n";
    const Played p = Play(RunOptions("1-1", 12), setup, ShotAt(geometry_, static_cast<float>(target), geometry_.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    EXPECT_EQ(p.last["points"].number, 36);
    // Starts at the track's length, above any waypoint on it, so the first front ball seen
    // replaces it.
    float lowest = static_cast<float>(n);
    bool reached = false;
    size_t count = 0;
    for (const JsonValue& t : p.ticks) {
        const JsonValue& balls = t["chains"][0]["balls"];
        if (balls.size() == 0) continue;
        lowest = std::min(lowest, static_cast<float>(balls[0]["waypoint"].number));
        if (!t["reachedScoreStop"].boolean) continue;
        // Skips the tick in which the target first shows, when there is no earlier count to
        // compare with and a cannon may still hold a colour that has just left the track.
        if (reached) {
            EXPECT_LE(balls.size(), count) << "no ball may enter after the target";
            // From the tick after the target on, cannons hold only colours on the track.
            for (size_t c = 0; c < t["cannons"].size(); ++c) {
                const JsonValue& colour = t["cannons"][c]["color"];
                if (colour.isNull()) continue;
                bool onTrack = false;
                for (size_t b = 0; b < balls.size(); ++b) onTrack = onTrack || balls[b]["color"].number == colour.number;
                EXPECT_TRUE(onTrack) << "cannon " << c << " colour " << colour.number << " tick " << t["tick"].number;
            }
        }
        reached = true;
        // Updated every tick, so the number of balls may fall but never rise again.
        count = balls.size();
    }
    EXPECT_TRUE(reached);
    // Backed up at 8 per tick to below 140 before the danger zone, and no
    // further than the one step that passes it.
    EXPECT_LT(lowest, danger - 140);
    // With the danger zone at 1000, the lowest front position must be at least 852 and below 860.
    // A second back-up would carry the chain past that.
    EXPECT_GE(lowest, danger - 140 - 8);
    // The 0 and the 1 are still on the track, so the level is neither won nor lost when the time
    // runs out.
    EXPECT_EQ(p.last["outcome"].text, "running");
}

// Finds a spot on the real tracks where the two chains come close, stages a bomb in the pair
// there, and puts one ball of the other chain within reach and one far away.
TEST(SimulatorBlast, BombRemovesTheBallsOfEveryChainWithinReach) {
    // hands_of_doom (1-4) has two tracks; find a place where track 1 passes
    // close to a stretch of track 0 that cannon 0 can see.
    const Played g = Play(RunOptions("1-4", 1), "");
    ASSERT_EQ(g.status, Simulator::Status::Ok) << g.error;
    ASSERT_EQ(g.tracks.size(), 2u);
    const auto& t0 = g.tracks[0];
    const auto& t1 = g.tracks[1];
    const Waypoint cannon = g.cannons[0];
    int w0 = -1, w1 = -1, far1 = -1;
    // Keeps 200 points clear of the start and 300 of the end of both tracks. The break below
    // leaves just the inner loop; the test of w0 here ends the outer one.
    for (int a = 200; a + 300 < static_cast<int>(t0.size()) && w0 < 0; a += 10) {
        for (int b = 200; b + 300 < static_cast<int>(t1.size()); b += 10) {
            const float d = std::hypot(t0[a].x - t1[b].x, t0[a].y - t1[b].y);
            // Between 50 and 75 apart, the balls are near enough for the blast but don't touch, as
            // neighbours in a chain are 36 apart.
            if (d < 50 || d > 75) continue;
            // The line of fire must pass the chain-1 ball, and stay clear of the other cannons.
            if (SegmentDistance(t1[b], cannon, t0[a]) < 45) continue;
            // True when the target lies within 40 of another cannon both across and down. Cannon 0
            // is left out because it fires the shot.
            bool boxed = false;
            for (size_t c = 1; c < g.cannons.size(); ++c)
                boxed = boxed || (std::fabs(t0[a].x - g.cannons[c].x) < 40 && std::fabs(t0[a].y - g.cannons[c].y) < 40);
            if (boxed || t0[a].y < 60) continue;
            w0 = a;
            w1 = b;
            break;
        }
    }
    ASSERT_GE(w0, 0) << "no place where the tracks of 1-4 pass within blast reach";
    // A second chain-1 ball well out of reach.
    for (int b = 0; b < static_cast<int>(t1.size()) - 100; b += 10) {
        // Takes balls behind w1, since a chain is listed front first and this one comes second.
        // There is no break, so the last match stays: the furthest along the track that is still
        // over 250 away and over 100 waypoints behind.
        if (std::hypot(t0[w0].x - t1[b].x, t0[w0].y - t1[b].y) > 250 && std::abs(b - w1) > 100 && b < w1) {
            far1 = b;
        }
    }
    ASSERT_GE(far1, 0);
    const std::string setup = "set levelMaxSpeed 0\nset maxBallCount 0\n"
                              "chain 0 1 " + std::to_string(w0 + 18) + " 1 " + std::to_string(w0 - 18) + "\n"
                              "power 0 0 BoomBall\n"
                              "chain 1 3 " + std::to_string(w1) + " 3 " + std::to_string(far1) + "\n"
                              "cannon 0 1\n";
    Played staged = g;
    staged.track = t0;
    const Played p = Play(RunOptions("1-4", 10), setup, ShotAt(staged, static_cast<float>(w0), g.loadedFrame));
    ASSERT_EQ(p.status, Simulator::Status::Ok) << p.error;
    ASSERT_FALSE(p.ticks.empty());
    const JsonValue& end = p.ticks.back();
    EXPECT_EQ(BallsIn(end, 0), 0);
    ASSERT_EQ(BallsIn(end, 1), 1) << "the near ball of chain 1 goes, the far one stays";
    // The chain stands still, so the surviving ball must be exactly where it was staged, which
    // also shows which of the two survived.
    EXPECT_EQ(end["chains"][1]["balls"][0]["waypoint"].number, far1);
    // 36 for the run, 10 for the ball the blast took.
    EXPECT_EQ(p.last["points"].number, 36 + 10);
}

// These setups are well formed and pass the parser. They can be refused only once the level is
// loaded and its chains, cannons and track length are known, so the error comes from the run.
TEST(SimulatorSetup, ChainsAndCannonsMustExistInTheLevel) {
    struct Case {
        const char* setup;
        const char* fragment;
    };
    const Case cases[] = {
        {"chain 5 1 100\n", "chain 5 does not exist"},
        {"cannon 9 1\n", "cannon 9 does not exist"},
        {"chain 0 1 99999\n", "past the hole"},
    };
    for (const Case& c : cases) {
        const Played p = Play(RunOptions("1-1", 3), c.setup);
        EXPECT_EQ(p.status, Simulator::Status::BadInput) << c.setup;
        EXPECT_NE(p.error.find(c.fragment), std::string::npos) << p.error;
        // The message must be a single line, with no line break even at its end.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line: " << p.error;
    }
}

// Plays seeds 1 to 6 with no time limit set here and allows one of them not to win.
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
        // A run that ends after fewer than five shots fails, even if it was won.
        EXPECT_GE(s.bot().shotsFired(), 5) << "seed " << seed;
    }
    EXPECT_GE(won, runs - 1);
}

TEST(SimulatorBot, TickFingerprintsTellWhereTwoRunsPart) {
    // Returns the fingerprints by value, so they outlive the simulator that recorded them.
    // Recording has to be switched on before the run.
    auto hashes = [](uint64_t seed) {
        sim::Options o;
        o.level = "1-1";
        o.seed = seed;
        o.bot = true;
        o.seconds = 8;
        Simulator run(o);
        run.recordHashes = true;
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(run.Run(out, error), Simulator::Status::Ok) << error;
        return run.tickHashes();
    };
    const auto a = hashes(5);
    // -1 means the two runs never part; any other result is the index of the first tick that
    // differs.
    EXPECT_EQ(FirstDrift(a, hashes(5)), -1);
    // Another seed loads the cannons with other colours from the first tick.
    EXPECT_EQ(FirstDrift(a, hashes(6)), 0);
}

// Plays once with the bot, then feeds its touches to a second simulator without it, which must
// arrive at the same ticks, summary and trace.
TEST(SimulatorBot, ReplayOfItsTouchesReproducesTheRun) {
    sim::Options o;
    o.level = "4-2";
    o.seed = 11;
    o.bot = true;
    o.trace = true;
    Simulator first(o);
    first.recordHashes = true;
    std::ostringstream a;
    std::string error;
    ASSERT_EQ(first.Run(a, error), Simulator::Status::Ok) << error;
    // Guards against an empty success: two runs with no touches or hardly any ticks would agree
    // without proving much.
    ASSERT_FALSE(first.touches().empty());
    ASSERT_GT(first.tickHashes().size(), 100u);

    // Through the text format, as --record and --input do.
    std::string log;
    // Going through text also shows that no coordinate loses precision on the way; a small change
    // in aim could alter the whole run.
    for (const touchlog::TouchEvent& t : first.touches()) log += touchlog::FormatTouch(t);
    std::vector<touchlog::TouchEvent> touches;
    ASSERT_TRUE(touchlog::ParseTouchLog(log, "record", touches, error)) << error;

    // Level, seed and tracing stay as they were, so the touches are the sole source of play and
    // the outputs can be compared directly.
    o.bot = false;
    Simulator second(o);
    second.SetInput(touches);
    second.recordHashes = true;
    std::ostringstream b;
    ASSERT_EQ(second.Run(b, error), Simulator::Status::Ok) << error;
    EXPECT_EQ(FirstDrift(first.tickHashes(), second.tickHashes()), -1) << "the replay parts from the run at this tick";
    EXPECT_EQ(first.finalLine(), second.finalLine());
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not both complete
    // traces.
    EXPECT_TRUE(a.str() == b.str()) << "the traces differ";
}

}  // namespace
