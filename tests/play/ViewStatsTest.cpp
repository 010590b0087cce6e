// How much of the chain a cannon can hit directly: the geometry of one shot,
// a staged level where one ball hides another, and whole runs by the bot.
#include "play/ViewStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "play/Json.h"
#include "play/Options.h"
#include "play/Simulator.h"

namespace {

using sim::ViewPoint;

// --- The geometry

TEST(ViewGeometry, TheBallBehindAnotherIsHiddenTheOtherIsNot) {
    // Both balls lie on one line of fire, 100 and 200 away from the cannon, so a shot at the
    // second meets the first. One ball in view out of two is 1 / 2 = 0.5, which floating point
    // holds exactly, hence no tolerance.
    const ViewPoint cannon{100, 100};
    const std::vector<ViewPoint> balls{{200, 100}, {300, 100}};
    EXPECT_TRUE(sim::InPlainView(balls, 0, cannon));
    EXPECT_FALSE(sim::InPlainView(balls, 1, cannon));
    EXPECT_EQ(sim::PlainViewShare(balls, cannon), 0.5);
}

// The target sits at (300, 100), the cannon at (100, 100); one other ball.
struct BlockerCase {
    const char* what;
    ViewPoint other;
    bool targetVisible;
};

class ViewBlocker : public ::testing::TestWithParam<BlockerCase> {};

TEST_P(ViewBlocker, DecidesWhetherTheShotTouchesTheTargetFirst) {
    const BlockerCase& c = GetParam();
    // The target is index 0 and the other ball index 1, so the same pair can be asked about from
    // both sides.
    const std::vector<ViewPoint> balls{{300, 100}, c.other};
    EXPECT_EQ(sim::InPlainView(balls, 0, {100, 100}), c.targetVisible) << c.what;
    // The other ball is never hidden by a target further away or beside it.
    if (c.other.x < 300) {
        EXPECT_TRUE(sim::InPlainView(balls, 1, {100, 100})) << c.what;
    }
}

// A chain neighbour touching the target, on a track at `degrees` to the line
// of fire, on the cannon's side.
ViewPoint Neighbour(double degrees) {
    // The centres stay 36 apart, the distance of two touching balls. Neighbour(30) is about
    // (268.8, 118) and Neighbour(70) about (287.7, 133.8).
    const double a = degrees * 3.14159265358979 / 180;
    return {static_cast<float>(300 - 36 * std::cos(a)), static_cast<float>(100 + 36 * std::sin(a))};
}

// A shot touches a ball once their centres are 36 apart, so an offset of 35 blocks and 37 does
// not. Close to the target the offset alone does not decide: the shot reaches the target at x =
// 264. It would meet the 30 degree neighbour at 300 - 72 * cos(30), about 237.6, which is earlier,
// but the 70 degree one at about 275.4, which is later, so there the target is hit first. The
// order swaps at 60 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewBlocker,
    ::testing::Values(BlockerCase{"on the line, halfway", {200, 100}, false},
                      BlockerCase{"35 beside the line", {200, 135}, false},
                      BlockerCase{"37 beside the line", {200, 137}, true},
                      BlockerCase{"beyond the target", {400, 100}, true},
                      BlockerCase{"behind the cannon", {50, 100}, true},
                      BlockerCase{"touching the target across the line", {300, 136}, true},
                      BlockerCase{"neighbour on a track 30 degrees off the line", Neighbour(30), false},
                      BlockerCase{"neighbour on a track 70 degrees off the line", Neighbour(70), true}));

// The looser rules: a target of chain 0 at waypoint 500, at (300, 100); one
// other ball; the cannon at (100, 100).
struct RuleCase {
    const char* what;
    ViewPoint other;
    // Neither looser rule includes the other: an own ball straight in front passes OtherParts but
    // fails AnyAim, and a ball of another part 30 beside the line does the reverse.
    bool centre, otherParts, anyAim;
};

class ViewRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ViewRules, TellTheOwnPartAndOtherAimsApart) {
    const RuleCase& c = GetParam();
    const std::vector<ViewPoint> balls{{300, 100, 0, 500}, c.other};
    EXPECT_EQ(sim::InPlainView(balls, 0, {100, 100}, sim::ViewRule::Centre), c.centre) << c.what;
    EXPECT_EQ(sim::InPlainView(balls, 0, {100, 100}, sim::ViewRule::OtherParts), c.otherParts) << c.what;
    EXPECT_EQ(sim::InPlainView(balls, 0, {100, 100}, sim::ViewRule::AnyAim), c.anyAim) << c.what;
}

// Keeps the position and sets chain and waypoint, so one spot can be tried as the target's own
// part, as another chain or as a distant part.
ViewPoint On(ViewPoint p, int chain, float waypoint) { return {p.x, p.y, chain, waypoint}; }

// Waypoints 464 and 440 are 36 and 60 from the target's 500 and count as its own part, which
// OtherParts lets through. Waypoints 900 and 100 are 400 away and still block, and so does chain 1
// even at 464. AnyAim lets own balls block too, but accepts an aim off the target's centre: 30
// beside the line leaves room for one, a ball dead ahead does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewRules,
    ::testing::Values(
        RuleCase{"its touching neighbour, track 30 degrees off the line", On(Neighbour(30), 0, 464), false, true, true},
        RuleCase{"a ball of the other chain there", On(Neighbour(30), 1, 464), false, false, true},
        RuleCase{"a ball of its chain far along the track there", On(Neighbour(30), 0, 900), false, false, true},
        RuleCase{"its own part, straight in front", On({240, 100}, 0, 440), false, true, false},
        RuleCase{"another part, straight in front", On({200, 100}, 0, 100), false, false, false},
        RuleCase{"another part, 30 beside the line", On({200, 130}, 0, 100), false, false, true}));

TEST(ViewGeometry, OnlyTheBallsThatCountAreTargetsButAllOfThemBlock) {
    const ViewPoint cannon{100, 100};
    // The second ball is hidden by the first, which does not count itself.
    const std::vector<ViewPoint> balls{{200, 100}, {300, 100}, {100, 300}};
    // The flags go with the balls by index. With balls 1 and 2 counting, only ball 2 is in view: 1
    // / 2. With ball 1 alone the share is 0 / 1, a real zero, while no counting ball at all gives
    // no value.
    EXPECT_EQ(sim::PlainViewShare(balls, cannon, {false, true, true}), 0.5);
    EXPECT_EQ(sim::PlainViewShare(balls, cannon, {false, true, false}), 0.0);
    EXPECT_FALSE(sim::PlainViewShare(balls, cannon, {false, false, false}).has_value());
    EXPECT_FALSE(sim::PlainViewShare({}, cannon).has_value());
}

// --- In the simulator

struct ViewedRun {
    sim::Simulator::Status status = sim::Simulator::Status::Ok;
    std::string error;
    sim::JsonValue last;
    std::vector<Waypoint> track;
    Waypoint active{};      // the active cannon at the end
    // Stays -1 if no active cannon was found, so check it before using `active`.
    int activeIndex = -1;
    size_t cannons = 0;
};

// Runs one simulation and copies out what the tests compare, because the simulator is local and
// gone on return. The figures come from its final output line, the track and cannons from the
// level it leaves behind. A failed EXPECT in here does not stop the run, so callers assert on the
// status themselves.
ViewedRun Play(const sim::Options& options, const std::string& setupText = "") {
    ViewedRun r;
    sim::Simulator s(options);
    sim::Setup setup;
    std::string error;
    EXPECT_TRUE(sim::ParseSetup(setupText, "setup", setup, error)) << error;
    s.SetSetup(setup);
    std::ostringstream out;
    r.status = s.Run(out, r.error);
    EXPECT_TRUE(sim::JsonReader::Parse(s.finalLine(), r.last, &error)) << error;
    if (MainPage* page = s.page(); page && page->level && !page->level->ballLines.empty()) {
        r.track = page->level->ballLines[0]->points;
        r.cannons = page->level->cannons.size();
        for (size_t i = 0; i < page->level->cannons.size(); ++i) {
            const Connon* c = page->level->cannons[i].Get();
            // The loop goes on after a match, so of several active cannons the last would be kept.
            if (!c || !c->Active()) continue;
            r.active = {c->x(), c->y()};
            r.activeIndex = static_cast<int>(i);
        }
    }
    return r;
}

// The fixed default seed lets two runs of a level be compared with each other.
sim::Options ViewOptions(const std::string& level, double seconds, uint64_t seed = 1) {
    sim::Options o;
    o.level = level;
    o.seconds = seconds;
    o.seed = seed;
    o.viewStats = true;
    return o;
}

TEST(ViewStatsRun, AStagedBallHiddenBehindAnotherGivesExactlyHalf) {
    // An exact share needs the staged balls to hold still with no others joining them. The first
    // run only supplies the track and cannon; the second stages the balls.
    const char* still = "set levelMaxSpeed 0\nset maxBallCount 0\n";
    const ViewedRun geometry = Play(ViewOptions("1-1", 1), still);
    ASSERT_EQ(geometry.status, sim::Simulator::Status::Ok) << geometry.error;
    ASSERT_GE(geometry.activeIndex, 0);
    ASSERT_GT(geometry.track.size(), 600u);

    // Two on-screen waypoints of track 0, well apart along it, where the
    // nearer lies almost on the line from the active cannon to the farther,
    // well short of it.
    const Waypoint c = geometry.active;
    auto onScreen = [](Waypoint p) { return p.x > 40 && p.x < 760 && p.y > 60 && p.y < 440; };
    int front = -1, rear = -1;
    bool frontHidden = false;
    const int n = static_cast<int>(geometry.track.size());
    // Waypoint i is the higher of the pair and so carries the front ball. The break below leaves
    // only the innermost loop; the tests on `front` end the other two.
    for (int i = n - 40; i >= 0 && front < 0; i -= 4) {
        const Waypoint a = geometry.track[static_cast<size_t>(i)];
        if (!onScreen(a)) continue;
        for (int j = i - 100; j >= 0 && front < 0; j -= 2) {
            const Waypoint b = geometry.track[static_cast<size_t>(j)];
            if (!onScreen(b)) continue;
            // Either waypoint may be the one nearer the cannon, so both roles are tried.
            for (bool aFar : {true, false}) {
                const Waypoint far = aFar ? a : b, near = aFar ? b : a;
                const float reach = std::hypot(far.x - c.x, far.y - c.y);
                const float ux = (far.x - c.x) / reach, uy = (far.y - c.y) / reach;
                // The near point is split into its distance along the line of fire and beside it.
                // With the cannon at (100, 100), far (400, 100) and near (200, 105), reach is 300,
                // along 100 and across 5, so the pair is taken. A reach of zero gives NaN, which
                // fails the comparisons.
                const float along = (near.x - c.x) * ux + (near.y - c.y) * uy;
                const float across = std::fabs((near.x - c.x) * uy - (near.y - c.y) * ux);
                if (across < 8 && along > 50 && along < reach - 100) {
                    front = i;
                    rear = j;
                    frontHidden = aFar;
                    break;
                }
            }
        }
    }
    ASSERT_GE(front, 0) << "no waypoint of 1-1 hides another from its active cannon";

    const std::string setup = std::string(still) + "chain 0 1 " + std::to_string(front) + " 2 " +
                              std::to_string(rear) + "\n";
    const ViewedRun r = Play(ViewOptions("1-1", 10), setup);
    ASSERT_EQ(r.status, sim::Simulator::Status::Ok) << r.error;
    // The pair was picked for the first run's cannon and hides nothing for certain from another
    // one.
    ASSERT_EQ(r.activeIndex, geometry.activeIndex);
    ASSERT_GT(r.last["viewSamples"].number, 10);
    // Each sample sees one ball of two, and a mean of halves is exactly 0.5. No bot plays, so
    // there are no shots, and their share is null rather than 0.
    EXPECT_EQ(r.last["viewMeanActive"].number, 0.5);
    EXPECT_EQ(r.last["viewFrontVisible"].number, frontHidden ? 0.0 : 1.0);
    EXPECT_EQ(r.last["viewShots"].number, 0);
    EXPECT_TRUE(r.last["viewAtShots"].isNull());
}

TEST(ViewStatsRun, ABotRunGivesSharesBetweenNoneAndAllWithoutChangingThePlay) {
    sim::Options plain = ViewOptions("1-1", 40, 3);
    plain.bot = true;
    plain.viewStats = false;
    // The two runs differ in this flag alone, so any difference in play would come from the
    // measuring.
    sim::Options viewed = plain;
    viewed.viewStats = true;
    const ViewedRun a = Play(plain);
    const ViewedRun b = Play(viewed);
    ASSERT_EQ(b.status, sim::Simulator::Status::Ok) << b.error;
    EXPECT_FALSE(a.last.has("viewMeanActive"));
    for (const char* key : {"viewMeanActive", "viewMeanAll", "viewAtShots", "viewFrontVisible"}) {
        ASSERT_EQ(b.last[key].type, sim::JsonValue::Type::Number) << key;
        EXPECT_GT(b.last[key].number, 0) << key;
        EXPECT_LE(b.last[key].number, 1) << key;
    }
    EXPECT_GT(b.last["viewSamples"].number, 100);
    EXPECT_GT(b.last["viewShots"].number, 5);
    EXPECT_LE(b.last["viewShots"].number, b.last["stats"]["shots"].number);
    // The looser rules never see less.
    for (const char* rule : {"viewOtherParts", "viewAnyAim"}) {
        const sim::JsonValue& loose = b.last[rule];
        EXPECT_GE(loose["meanActive"].number, b.last["viewMeanActive"].number) << rule;
        EXPECT_GE(loose["atShots"].number, b.last["viewAtShots"].number) << rule;
        EXPECT_GE(loose["frontVisible"].number, b.last["viewFrontVisible"].number) << rule;
        EXPECT_LE(loose["meanActive"].number, 1) << rule;
    }
    const sim::JsonValue& perCannon = b.last["viewPerCannon"];
    ASSERT_EQ(perCannon.type, sim::JsonValue::Type::Array);
    // One share per cannon of the level, active or not.
    EXPECT_EQ(perCannon.size(), b.cannons);
    for (const sim::JsonValue& v : perCannon.items) EXPECT_TRUE(v.number >= 0 && v.number <= 1);
    // Watching does not touch the game.
    EXPECT_EQ(a.last["points"].number, b.last["points"].number);
    EXPECT_EQ(a.last["ticks"].number, b.last["ticks"].number);
    EXPECT_EQ(a.last["stats"]["shots"].number, b.last["stats"]["shots"].number);
}

TEST(ViewStatsOptions, IsAFlagOfALevelRun) {
    sim::Options o;
    std::string error;
    ASSERT_TRUE(sim::ParseOptions({"--level", "1-1", "--view-stats"}, o, error)) << error;
    EXPECT_TRUE(o.viewStats);
    // The flag is refused with a value, and below it is refused outside a level run.
    EXPECT_FALSE(sim::ParseOptions({"--level", "1-1", "--view-stats=1"}, o, error));
    EXPECT_NE(error.find("--view-stats takes no value"), std::string::npos) << error;
    EXPECT_FALSE(sim::ParseOptions({"--dump-map", "ye_death_spiral", "--view-stats"}, o, error));
}

}  // namespace
