// The level tick: hits, the score target, winning with the bonus walk, losing.
#include "gameplay/Level.h"

#include <algorithm>

#include "GameplayFixture.h"
#include "gameplay/BoomEffect.h"
#include "gameplay/PowerBall.h"

using gameplay_test::Play;

namespace {
constexpr float kHit = 399;  // the ball a shot straight up from x = 400 hits
}

TEST(LevelHits, OverlappingShotHitsTheLowestIndexOfTheFirstChain) {
    // Two tracks 10 apart, so one position of the shot touches balls of both.
    Play p([] { return gameplay_test::MakeMap("0,0,240|0,3000,240|1,0,250|1,3000,250", "400,400,0,0"); }, "1-4");
    p.LoadStill();
    // Chain 0: two balls 18 either side of the shot's line; chain 1 one ball
    // 30 to the side. The shot first touches all three at y = 250.
    p.C(0).StageBalls({{1, kHit + 18}, {2, kHit - 18}});
    p.C(1).StageBalls({{3, kHit + 30}});
    p.FireUp(1);
    ASSERT_TRUE(p.TicksUntil([&] { return !p.C(0).pushBalls.empty() || !p.C(1).pushBalls.empty(); }, 30));
    ASSERT_EQ(p.C(0).pushBalls.size(), 1u);
    EXPECT_EQ(p.C(0).pushBalls[0].hitIndex, 0);
    EXPECT_TRUE(p.C(1).pushBalls.empty());
    EXPECT_FALSE(p.Cannon().ball);
    EXPECT_FALSE(p.Cannon().Out);
}

TEST(LevelHits, HitNearTheEndsUsesTheLastAndFirstWaypointsAsProbes) {
    // Track along x from 0 to 560: its hole end is under the cannon's line.
    Play p([] { return gameplay_test::MakeMap("0,0,240|0,420,240", "400,400,0,0"); });
    p.LoadStill();
    const float n = static_cast<float>(p.C().points.size());
    p.C().StageBalls({{1, n - 19}});  // x ~ 400, within 36 of the end
    p.FireUp(2);
    ASSERT_TRUE(p.TicksUntil([&] { return !p.C().pushBalls.empty(); }, 30));
    Ball* shot = p.C().pushBalls[0].ball.Get();
    // Front probe clamped to the last waypoint (x ~ 419), rear at n - 55 (x ~ 365).
    EXPECT_TRUE(shot->closeToFront);
}

TEST(LevelScoreTarget, ChainsBackUpOnceNoBallEntersAndCannonsTakeTrackColours) {
    Play p;
    p.LoadStill();
    p.page->maxBallCount = 200;
    p.L().levelMaxSpeed = 1;
    BallLine& c = p.C();
    const float backTo = static_cast<float>(c.dangerZone - 140);
    c.StageBalls({{2, backTo + 100}, {2, backTo + 64}, {3, backTo + 28}});
    p.L().stopScore = 10;
    p.L().AddPoints(10);
    p.Ticks(1);
    EXPECT_TRUE(p.L().reachedScoreStop);
    EXPECT_TRUE(c.sentScoreStopBackup);
    EXPECT_EQ(c.backupBallsToWaypoint, static_cast<int>(backTo));
    ASSERT_TRUE(p.TicksUntil([&] { return c.BallAt(0)->waypoint < backTo; }, 40));
    EXPECT_TRUE(c.backupBalls);  // ends in the next step, not in the one that passed it
    p.Ticks(1);
    EXPECT_FALSE(c.backupBalls);
    EXPECT_TRUE(c.backupBallsWaypointReached);
    const float front = c.BallAt(0)->waypoint;
    p.Ticks(20);
    EXPECT_GT(c.BallAt(0)->waypoint, front);  // rolling forward again, and only once backed up
    EXPECT_FALSE(c.backupBalls);
    EXPECT_EQ(c.BallCount(), 3);              // no new ball entered
    for (int i = 0; i < 5; ++i) {
        Ball* loaded = p.Cannon().ball.Get();
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->ballColor() == 2 || loaded->ballColor() == 3);
        loaded->ballColor(0);  // a colour that left the tracks is replaced within a tick
        p.Ticks(1);
        ASSERT_TRUE(p.Cannon().ball);
        EXPECT_NE(p.Cannon().ball->ballColor(), 0);
    }
}

TEST(LevelScoreTarget, NoColourLeftGivesColourZero) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({});
    p.L().reachedScoreStop = true;
    p.L().allColorsInLine.My.clear();
    EXPECT_EQ(p.L().GetColor(), 0);
}

TEST(LevelWin, LastRunBurstsAfterTheTargetThenTheBonusWalksToTheHole) {
    Play p;
    p.LoadStill();
    p.L().stopScore = 36;
    p.C().StageBalls({{0, kHit + 36}, {0, kHit}});
    p.FireUp(0);
    ASSERT_TRUE(p.TicksUntil([&] { return p.L().endLevelAnimationCalled; }, 100));
    const float start = p.C().lastRemovedWaypoint;
    EXPECT_GT(start, kHit);
    ASSERT_TRUE(p.TicksUntil([&] { return p.L().youWin; }, 400));
    EXPECT_EQ(p.page->completedShown, 1);
    EXPECT_TRUE(p.L().shownLevelCompleteDialog);
    // One step per 40 waypoints from the last burst to 40 before the hole,
    // paying 51, 52, 53 ...
    const float end = static_cast<float>(p.C().points.size()) - 40;
    int steps = 0;
    for (float w = start; w < end; w += 40) ++steps;
    int bonus = 0;
    for (int i = 0; i < steps; ++i) bonus += 51 + i;
    EXPECT_EQ(p.L().levelPoints, 36 + bonus);
    EXPECT_EQ(p.page->score(), 36 + bonus);
    EXPECT_TRUE(p.L().endLevelAnimationDone);
    // The page stops ticking a won level and the cannon stays empty.
    const long ticks = p.L().ticks;
    p.run.RunFor(1);
    EXPECT_EQ(p.L().ticks, ticks);
    EXPECT_TRUE(std::any_of(p.run.audio().plays.begin(), p.run.audio().plays.end(),
                            [](const auto& x) { return x.clip == "sound_12"; }));
}

TEST(LevelWin, TwoChainsBothWalkTheirWholeTrack) {
    Play p(gameplay_test::TwoTrackMap, "1-4");
    p.LoadStill();
    p.C(0).StageBalls({});
    p.C(1).StageBalls({});
    p.C(0).lastRemovedWaypoint = 2000;  // chain 1 never lost a ball: it walks from 0
    p.L().stopScore = 1;
    p.L().AddPoints(1);
    ASSERT_TRUE(p.TicksUntil([&] { return p.L().youWin; }, 600));
    const float end = static_cast<float>(p.C(1).points.size()) - 40;
    EXPECT_GE(p.C(1).lastRemovedWaypoint, end);
    EXPECT_GE(p.C(0).lastRemovedWaypoint, end);
}

TEST(LevelLoss, BallPastTheEndLosesTheChainsRushAndTheWindowWaits500Ms) {
    Play p;
    p.LoadStill();
    p.L().levelMaxSpeed = 1;
    p.L().levelMinSpeed = 1;
    const float n = static_cast<float>(p.C().points.size());
    p.C().StageBalls({{0, n - 18.5f}, {1, n - 54.5f}, {2, n - 90.5f}, {3, n - 126.5f}});
    p.Ticks(1);
    EXPECT_TRUE(p.L().loseLevel);
    p.page->maxBallCount = 200;  // a lost level lets no ball in anyway
    const double lostAt = p.L().loseLevelTimer;
    const int before = p.C().BallCount();
    p.Ticks(1);
    EXPECT_LE(p.C().BallCount(), before);
    ASSERT_TRUE(p.TicksUntil([&] { return p.page->gameOverShown > 0; }, 400));
    EXPECT_EQ(p.C().BallCount(), 0);
    EXPECT_GT(p.L().NowMs() - lostAt, 500);
    EXPECT_TRUE(p.L().shownYouLoseDialog);
    EXPECT_EQ(p.page->lives, 0);
    EXPECT_FALSE(p.L().youWin);
    EXPECT_FALSE(p.Cannon().ball && !p.Cannon().Out && p.Cannon().ball->ballColor() < 0);
    p.Ticks(20);
    EXPECT_EQ(p.page->gameOverShown, 1);
    EXPECT_EQ(p.C().BallCount(), 0);  // no ball enters a lost level
    EXPECT_TRUE(std::any_of(p.run.audio().plays.begin(), p.run.audio().plays.end(),
                            [](const auto& x) { return x.clip == "sound_14"; }));
}

TEST(LevelLoss, BallReachingTheHoleAfterTheTargetStillLoses) {
    Play p;
    p.LoadStill();
    p.L().levelMaxSpeed = 1;
    p.L().levelMinSpeed = 1;
    const float n = static_cast<float>(p.C().points.size());
    p.L().stopScore = 1;
    p.L().AddPoints(1);
    p.Ticks(1);  // the target is reached and the one back-up ordered
    ASSERT_TRUE(p.C().sentScoreStopBackup);
    p.C().StageBalls({{0, n - 18.5f}, {1, n - 54.5f}, {1, n - 90.5f}});
    ASSERT_TRUE(p.TicksUntil([&] { return p.page->gameOverShown > 0; }, 400));
    EXPECT_FALSE(p.L().youWin);
    EXPECT_EQ(p.page->completedShown, 0);
}

TEST(LevelBlast, RemovesBallsOfEveryChainWithinReachTenPointsEach) {
    Play p(gameplay_test::TwoTrackMap, "1-4");
    p.LoadStill();
    // Chain 0 at y 240, chain 1 at y 300; the blast centre on chain 0 at x 400.
    p.C(0).StageBalls({{1, 499}, {1, 463}, {2, 399}, {3, 327}, {3, 291}});
    p.C(1).StageBalls({{1, 499}, {2, 399}, {1, 299}});
    BoomEffect* boom = p.page->AddBoomEffect();
    boom->init(p.page, 0, 400, 240);
    platform::Ref<BoomEffect> alive = boom->SelfRef<BoomEffect>();
    ASSERT_TRUE(p.run.RunUntil([&] { return !alive; }, 2));
    // Reach grows to 108: (400,240) and (400,300) go, 64 and 73 away go, 100 away on chain 0 at x 500 go,
    // (328, 240) 72 away goes; (500,300) is 116 away and stays; (300,300) is 117 away and stays.
    EXPECT_EQ(p.Colors(0), (std::vector<int>{3}));
    EXPECT_EQ(p.Colors(1), (std::vector<int>{1, 1}));
    EXPECT_EQ(p.L().levelPoints, 50);
    int tens = 0;
    for (const auto& pop : p.pops) {
        EXPECT_EQ(pop.score, 10);
        EXPECT_FALSE(pop.textShown);
        ++tens;
    }
    EXPECT_EQ(tens, 5);
}

TEST(LevelBlast, BurstOfABombMarkerSetsOffTheBlast) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({{1, kHit + 36}, {0, kHit}, {0, kHit - 36}, {2, kHit - 72}, {3, kHit - 250}});
    PowerBall* marker = p.page->AddPower();
    marker->init(PowerBall::kBoom);
    marker->gameObject().SetParent(&p.C().BallAt(1)->gameObject());
    p.C().BallAt(1)->powerUp = marker->SelfRef<PowerBall>();
    p.FireUp(0);
    // The 1 ahead and the 2 behind the run are within the blast's reach of
    // the marked ball; the 3 far behind is not.
    ASSERT_TRUE(p.TicksUntil([&] { return p.C().BallCount() == 1; }, 100));
    EXPECT_EQ(p.Colors(), (std::vector<int>{3}));
    EXPECT_TRUE(std::any_of(p.run.audio().plays.begin(), p.run.audio().plays.end(),
                            [](const auto& x) { return x.clip == "sound_15"; }));
}
