// Cannons: switching, aiming, firing, flight and reloading.
#include "gameplay/Connon.h"

#include <cmath>
#include <set>

#include "GameplayFixture.h"

using gameplay_test::MakeMap;
using gameplay_test::Play;

namespace {
// Cannon 0 stands at (400, 400) and cannon 1 at (200, 400); the touch points in the tests below
// are chosen against these two centres.
std::unique_ptr<baseleveldata> TwoCannons() {
    return MakeMap("0,0,240|0,3000,240", "400,400,0,0|200,400,0,1");
}
}  // namespace

TEST(ConnonTouch, TouchingAnInactiveCannonSwitchesWithoutArmingTheRelease) {
    Play p(TwoCannons);
    p.LoadStill();
    p.Ticks(1);
    p.page->MouseDownAt(200, 400);
    EXPECT_EQ(p.L().activeCannon.Get(), &p.Cannon(1));
    EXPECT_TRUE(p.Cannon(1).Active());
    EXPECT_FALSE(p.Cannon(0).Active());
    EXPECT_FALSE(p.page->MouseDown);
    // The press was spent on the switch and left MouseDown false, so this release finds nothing
    // armed.
    p.page->MouseUpAt(300, 200);
    EXPECT_FALSE(p.Cannon(1).Out);  // nothing fired
}

TEST(ConnonTouch, ReleaseInsideAnInactiveCannonKeepsTheFlagAndFiresNothing) {
    Play p(TwoCannons);
    p.LoadStill();
    p.Ticks(1);
    p.page->MouseDownAt(500, 300);
    ASSERT_TRUE(p.page->MouseDown);
    // This point is 10 units from cannon 1's centre on both axes, so the release counts as inside
    // the inactive cannon.
    p.page->MouseUpAt(210, 390);
    EXPECT_TRUE(p.page->MouseDown);
    EXPECT_FALSE(p.Cannon(0).Out);
    // The flag left set: a later release elsewhere fires.
    p.page->MouseUpAt(500, 200);
    EXPECT_TRUE(p.Cannon(0).Out);
    EXPECT_FALSE(p.page->MouseDown);
}

TEST(ConnonTouch, HeaderStripNeitherArmsNorFires) {
    Play p(TwoCannons);
    p.LoadStill();
    p.Ticks(1);
    p.page->MouseDownAt(200, 50);   // on the header: no switch
    EXPECT_EQ(p.L().activeCannon.Get(), &p.Cannon(0));
    EXPECT_FALSE(p.page->MouseDown);
    p.page->MouseDownAt(500, 300);
    p.page->MouseUpAt(500, 50);     // released on the header
    EXPECT_FALSE(p.Cannon(0).Out);
    // Unlike a release inside an inactive cannon, one on the header clears the flag, so no later
    // release can fire from this press.
    EXPECT_FALSE(p.page->MouseDown);
}

TEST(ConnonTouch, OneCannonFiresEvenFromInsideItsOwnBox) {
    Play p;
    p.LoadStill();
    p.Ticks(1);
    // With a single cannon there is no inactive one to switch to, so a press 10 units off its
    // centre still arms the release.
    p.page->MouseDownAt(410, 390);
    EXPECT_TRUE(p.page->MouseDown);
    p.page->MouseUpAt(410, 390);
    EXPECT_TRUE(p.Cannon().Out);
}

TEST(ConnonTouch, ReleaseOnTheCannonCentreFiresAlongItsAim) {
    Play p;
    p.LoadStill();
    p.Ticks(1);
    p.page->MouseDownAt(500, 300);
    p.page->MouseDragAt(500, 400);  // aim right
    EXPECT_FLOAT_EQ(p.Cannon().rotation(), 90);
    p.page->MouseUpAt(400, 400);    // exactly on the cannon: no bearing of its own
    ASSERT_TRUE(p.Cannon().Out);
    // The angle is the one left by the drag to (500, 400), directly right of the cannon.
    EXPECT_FLOAT_EQ(p.Cannon().angle, 90);
    ASSERT_TRUE(p.TicksUntil([&] { return !p.Cannon().Out; }, 40));  // it flies off the area
}

TEST(ConnonFlight, StraightShotsChangeOneCoordinateAndLeavingTheAreaResetsTheChainBonus) {
    struct Case {
        float tx, ty;
        bool xMoves, yMoves;
    };
    // Seen from (400, 400), the first target is straight up and the second straight right. The
    // checks on x and y compare exactly, so even a tiny rounding drift in the coordinate that
    // should stay put fails.
    for (const Case& c : {Case{400, 100, false, true}, Case{700, 400, true, false}}) {
        Play p;
        p.LoadStill();
        // With no balls on the track the shot can only end by leaving the area, which ties the
        // bonus reset to the miss.
        p.C().StageBalls({});
        p.Ticks(1);
        p.L().chainBonus = 4;
        p.FireAt(c.tx, c.ty);
        ASSERT_TRUE(p.Cannon().Out);
        Ball* shot = p.Cannon().ball.Get();
        const float x0 = shot->x(), y0 = shot->y();
        p.Ticks(1);
        EXPECT_EQ(shot->x() != x0, c.xMoves);
        EXPECT_EQ(shot->y() != y0, c.yMoves);
        EXPECT_NEAR(std::hypot(shot->x() - x0, shot->y() - y0), 25, 1e-3);
        // A release while the shot flies fires nothing.
        p.FireAt(c.tx, c.ty);
        EXPECT_EQ(p.Cannon().ball.Get(), shot);
        // At 25 units a tick, 40 ticks allow 1000 units of flight.
        ASSERT_TRUE(p.TicksUntil([&] { return !p.Cannon().Out; }, 40));
        EXPECT_EQ(p.L().chainBonus, 0);
        p.Ticks(1);
        EXPECT_TRUE(p.Cannon().ball);  // reloaded on the next tick
    }
}

TEST(ConnonColours, BeforeTheTargetEveryPaletteColourAppears) {
    Play p;
    p.LoadStill();
    // Only colour 0 is on the track, so seeing 1, 2 and 3 shows that the draw is not limited to
    // track colours before the target.
    p.C().StageBalls({{0, 500}});
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(p.L().GetColor());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(ConnonDispose, LevelClearDisposesCannonsAndTheirBalls) {
    Play p;
    p.LoadStill();
    p.Ticks(1);
    // Both handles are taken before clear() so they can be tested afterwards; each turns false
    // once its object is gone.
    platform::Ref<Connon> cannon = p.L().cannons[0];
    platform::Ref<Ball> ball = cannon->ball;
    ASSERT_TRUE(ball);
    p.L().clear();
    // The handles are checked after one engine step, so disposal need not finish inside clear()
    // itself.
    p.run.Step();
    EXPECT_FALSE(cannon);
    EXPECT_FALSE(ball);
}
