// Chains: entry, pushing, insertion of shots, runs, gaps and combos.
#include "gameplay/BallLine.h"

#include <algorithm>
#include <cmath>

#include "GameplayFixture.h"
#include "gameplay/PowerBall.h"

using gameplay_test::Play;

namespace {

// The ball hit by a shot fired straight up from (400, 400) is the one at
// waypoint 399 (x = 400); the shot is exactly as far from the front probe as
// from the rear one, so it goes behind it.
constexpr float kHit = 399;

int PopsWithScore(const Play& p, int score) {
    return static_cast<int>(std::count_if(p.pops.begin(), p.pops.end(), [&](const PointsPopup& x) { return x.score == score; }));
}

}  // namespace

TEST(BallLineInsert, ShotBetweenTwoOfItsColourBurstsThreeAndPays36) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({{1, kHit + 72}, {0, kHit + 36}, {0, kHit}, {2, kHit - 36}});
    p.FireUp(0);
    ASSERT_TRUE(p.TicksUntil([&] { return p.L().levelPoints > 0; }, 60));
    p.Ticks(10);
    EXPECT_EQ(p.L().levelPoints, 36);
    EXPECT_EQ(PopsWithScore(p, 12), 3);
    EXPECT_EQ(p.Colors(), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.L().chainBonus, 1);
    EXPECT_EQ(p.C().snapBalls.size(), 0u);  // 1 and 2 differ: the gap stays
    // The burst sound and the first combo clip (combo 1 after a shot).
    EXPECT_TRUE(std::any_of(p.run.audio().plays.begin(), p.run.audio().plays.end(),
                            [](const auto& x) { return x.clip == "sound_7"; }));
}

TEST(BallLineInsert, ShotThatMatchesNothingResetsTheChainBonus) {
    Play p;
    p.LoadStill();
    p.L().chainBonus = 3;
    p.C().StageBalls({{1, kHit + 36}, {2, kHit}, {3, kHit - 36}});
    p.FireUp(0);
    ASSERT_TRUE(p.TicksUntil([&] { return p.C().BallCount() == 4; }, 60));
    EXPECT_EQ(p.L().chainBonus, 0);
    EXPECT_EQ(p.Colors(), (std::vector<int>{1, 2, 0, 3}));
    // The inserted ball sits 36 behind the ball it hit; the next chain step
    // pushes the rest apart, so every pair touches.
    p.Ticks(1);
    for (int i = 1; i < 4; ++i)
        EXPECT_GE(p.C().BallAt(i - 1)->waypoint - p.C().BallAt(i)->waypoint, 36 - 1e-3) << i;
}

TEST(BallLineInsert, FifthBurstingShotInARowShowsChain5) {
    Play p;
    p.LoadStill();
    for (int shot = 1; shot <= 5; ++shot) {
        p.pops.clear();
        p.C().StageBalls({{1, kHit + 36}, {0, kHit}, {0, kHit - 36}, {2, kHit - 72}});
        p.FireUp(0);
        ASSERT_TRUE(p.TicksUntil([&] { return p.pops.size() >= 3; }, 80)) << "shot " << shot;
        p.Ticks(3);
        EXPECT_EQ(p.L().chainBonus, shot);
        const int multiplier = shot >= 5 ? shot : 1;
        EXPECT_EQ(PopsWithScore(p, 12 * multiplier), 3) << "shot " << shot;
        const auto labelled = std::count_if(p.pops.begin(), p.pops.end(), [](const PointsPopup& x) { return x.textShown; });
        if (shot < 5) {
            EXPECT_EQ(labelled, 0);
        } else {
            ASSERT_EQ(labelled, 1);
            auto it = std::find_if(p.pops.begin(), p.pops.end(), [](const PointsPopup& x) { return x.textShown; });
            EXPECT_EQ(it->label, "Chain");
            EXPECT_EQ(it->comboNum, 5);
        }
    }
    EXPECT_EQ(p.L().maxChainStat, 5);
}

TEST(BallLineCombo, ClosingGapThatBurstsPaysDoubleAndPullsTheNextGap36FurtherBack) {
    Play p;
    p.LoadStill();
    // 3 1 1 0 [0] 1 3 2: the shot bursts the 0s, the 1s meet and burst as a
    // combo, then the 3s meet 36 further back than a plain gap would.
    p.C().StageBalls({{3, kHit + 144}, {1, kHit + 108}, {1, kHit + 72}, {0, kHit + 36}, {0, kHit},
                      {1, kHit - 36}, {3, kHit - 72}, {2, kHit - 108}});
    p.FireUp(0);
    ASSERT_TRUE(p.TicksUntil([&] { return p.L().combosStat == 1; }, 200));
    ASSERT_TRUE(p.TicksUntil([&] { return p.PaidPoints() >= 36 + 72 && p.C().BallCount() == 3 && p.C().snapBalls.empty(); }, 200));
    EXPECT_EQ(p.PaidPoints(), 36 + 72);
    EXPECT_EQ(p.L().levelPoints, 108);
    EXPECT_EQ(PopsWithScore(p, 24), 3);
    auto combo = std::find_if(p.pops.begin(), p.pops.end(), [](const PointsPopup& x) { return x.label == "Combo"; });
    ASSERT_NE(combo, p.pops.end());
    EXPECT_EQ(combo->comboNum, 2);
    EXPECT_EQ(p.L().maxCombosStat, 2);
    EXPECT_TRUE(std::any_of(p.run.audio().plays.begin(), p.run.audio().plays.end(),
                            [](const auto& x) { return x.clip == "sound_8"; }));
    // The 3s met; the part behind was knocked back one ball beyond the join.
    EXPECT_EQ(p.Colors(), (std::vector<int>{3, 3, 2}));
    EXPECT_LE(p.C().BallAt(0)->waypoint, kHit - 72 + 1e-3);
    EXPECT_LE(p.C().BallAt(1)->waypoint, kHit - 108 + 1e-3);
    EXPECT_LE(p.C().BallAt(2)->waypoint, kHit - 144 + 1e-3);
}

TEST(BallLineRuns, BallsFortyApartAreAGapButStillOneRun) {
    Play p;
    p.LoadStill();
    BallLine& c = p.C();
    c.StageBalls({{0, 500}, {0, 460}, {1, 400}});
    c.CheckSnap();
    ASSERT_EQ(c.snapBalls.size(), 1u);  // 40 > 37
    EXPECT_EQ(c.snapBalls[0].front, 0);
    EXPECT_EQ(c.snapBalls[0].behind, 1);
    EXPECT_FLOAT_EQ(c.snapBalls[0].target, 496);
    c.snapBalls.clear();
    // A third 0 touching the rear one: all three burst (40 <= 45).
    c.StageBalls({{0, 500}, {0, 460}, {0, 424}, {1, 388}});
    EXPECT_TRUE(c.CheckRemove(c.BallAt(2), std::nullopt));
    EXPECT_EQ(p.Colors(), (std::vector<int>{1}));
}

TEST(BallLineRuns, LabelSitsOnTheMiddleBall) {
    // (run length, index from the front of the labelled ball)
    const std::pair<int, int> cases[] = {{3, 1}, {4, 2}, {5, 2}, {6, 2}};
    for (auto [n, labelled] : cases) {
        Play p;
        p.LoadStill();
        std::vector<std::pair<int, float>> staged;
        for (int i = 0; i < n; ++i) staged.push_back({0, 1000.0f - 36 * i});
        staged.push_back({1, 1000.0f - 36 * n});
        p.C().StageBalls(staged);
        p.C().combo = 1;  // a gap burst after a shot: labelled "Combo"
        std::vector<Ball*> run;
        for (int i = 0; i < n; ++i) run.push_back(p.C().BallAt(i));
        ASSERT_TRUE(p.C().CheckRemove(run[0], std::nullopt));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(run[static_cast<size_t>(i)]->pointsDisplay, i == labelled ? "Combo" : "") << n << " " << i;
            EXPECT_EQ(run[static_cast<size_t>(i)]->newPoints, n * 4 * 2);
            EXPECT_EQ(run[static_cast<size_t>(i)]->snapMe, i == 0);
        }
    }
}

TEST(BallLineMove, ForwardPushKeepsAGapAhead) {
    Play p;
    p.LoadStill();
    BallLine& c = p.C();
    c.StageBalls({{0, 600}, {1, 500}, {2, 464}, {3, 428}});
    c.pushForwardFound = false;
    c.pushForwardCount = -1;
    c.MoveBall(3, 440, 1, "EnterFrame");
    EXPECT_FLOAT_EQ(c.BallAt(3)->waypoint, 440);
    EXPECT_FLOAT_EQ(c.BallAt(2)->waypoint, 476);
    EXPECT_FLOAT_EQ(c.BallAt(1)->waypoint, 512);
    EXPECT_FLOAT_EQ(c.BallAt(0)->waypoint, 600);  // further ahead: keeps its place
    EXPECT_TRUE(c.pushForwardFound);
    EXPECT_EQ(c.pushForwardCount, 1);  // touching pairs from the rear before the gap, minus one
    // Backwards: every ball behind ends at least 36 behind the one ahead.
    c.MoveBall(0, 480, -1, "SnapBalls");
    EXPECT_FLOAT_EQ(c.BallAt(0)->waypoint, 480);
    EXPECT_FLOAT_EQ(c.BallAt(1)->waypoint, 444);
    EXPECT_FLOAT_EQ(c.BallAt(2)->waypoint, 408);
    EXPECT_FLOAT_EQ(c.BallAt(3)->waypoint, 372);
}

TEST(BallLineEntry, RearAt36LetsTheNextBallInAt35Point9ItDoesNot) {
    for (auto [rear, enters] : {std::pair{36.0f, true}, std::pair{35.9f, false}}) {
        Play p;
        p.LoadStill();
        p.page->maxBallCount = 200;
        p.C().StageBalls({{0, 300}, {1, rear}});
        p.Ticks(1);
        EXPECT_EQ(p.C().BallCount(), enters ? 3 : 2) << rear;
    }
}

TEST(BallLineEntry, StartPhaseEntersNumBallsStartPlusOneOneATick) {
    Play p;
    ASSERT_TRUE(p.Load());
    ASSERT_TRUE(p.FinishIntro());
    const int start = p.C().numBallsStart;
    EXPECT_EQ(start, static_cast<int>(0.5f * static_cast<float>(p.C().points.size()) / 36));
    p.page->maxBallCount = 0;  // the start phase ignores the cap
    p.Ticks(start + 5);
    EXPECT_EQ(p.C().BallCount(), start + 1);
}

TEST(BallLineHole, BallAtTheLastPlacedWaypointStaysOneBeyondIsSwallowed) {
    Play p;
    p.LoadStill();
    const float last = static_cast<float>(p.C().points.size()) - 18;
    p.C().StageBalls({{0, last}});
    p.Ticks(1);
    EXPECT_EQ(p.C().BallCount(), 1);
    EXPECT_FALSE(p.L().loseLevel);
    p.C().StageBalls({{0, last + 0.5f}});
    p.Ticks(1);
    EXPECT_EQ(p.C().BallCount(), 0);
    EXPECT_TRUE(p.L().loseLevel);
    p.Ticks(10);
    EXPECT_EQ(p.L().levelPoints, 0);  // the hole pays nothing
}

TEST(BallLineFailures, PushEntryWhoseHitBallWentIsReAimedNotStuck) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({{1, kHit + 72}, {2, kHit + 36}, {3, kHit}, {1, kHit - 36}});
    p.FireUp(0);
    ASSERT_TRUE(p.TicksUntil([&] { return !p.C().pushBalls.empty(); }, 30));
    ASSERT_EQ(p.C().pushBalls[0].hitIndex, 2);
    // The chain shrinks under the flying shot.
    p.C().balls.resize(1);
    p.Ticks(1);
    EXPECT_TRUE(p.run.log().Contains("error=========================22"));
    ASSERT_TRUE(p.TicksUntil([&] { return p.C().pushBalls.empty(); }, 60));
    EXPECT_EQ(p.Colors(), (std::vector<int>{1, 0}));
}

TEST(BallLineFailures, ShotIntoAChainThatEmptiedIsDropped) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({{1, kHit + 36}, {3, kHit}});
    p.FireUp(0);
    ASSERT_TRUE(p.TicksUntil([&] { return !p.C().pushBalls.empty(); }, 30));
    for (auto& b : p.C().balls) b->Dispose();
    p.C().balls.clear();
    p.Ticks(2);
    EXPECT_TRUE(p.C().pushBalls.empty());
    EXPECT_EQ(p.C().BallCount(), 0);
}

TEST(BallLineFailures, StaleSnapEntryDoesNotHoldLaterGapsOpen) {
    Play p;
    p.LoadStill();
    BallLine& c = p.C();
    c.StageBalls({{0, 600}, {0, 500}, {1, 464}});
    c.snapBalls.push_back({7, 8, 100});  // left from a longer chain
    c.CheckSnap();
    ASSERT_EQ(c.snapBalls.size(), 2u);
    ASSERT_TRUE(p.TicksUntil([&] { return c.snapBalls.empty(); }, 30));
    EXPECT_NEAR(c.BallAt(0)->waypoint - c.BallAt(1)->waypoint, 36, 15);
}

TEST(BallLinePowerUps, EmptyChainGetsNoMarkerAndARollOnAMarkedBallAddsNothing) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({});
    p.C().AddPowerUp();
    EXPECT_EQ(p.C().BallCount(), 0);
    p.C().StageBalls({{0, 500}});
    p.C().AddPowerUp();
    ASSERT_TRUE(p.C().BallAt(0)->powerUp);
    PowerBall* first = p.C().BallAt(0)->powerUp.Get();
    p.C().AddPowerUp();
    EXPECT_EQ(p.C().BallAt(0)->powerUp.Get(), first);
}

TEST(BallLinePowerUps, BackwardsMarkerSendsTheChainBackAtMostToWaypointZero) {
    Play p;
    p.LoadStill();
    BallLine& c = p.C();
    c.StageBalls({{2, 350}, {1, 314}, {1, 278}, {1, 242}});
    PowerBall* marker = p.page->AddPower();
    marker->init(PowerBall::kBackwards);
    marker->gameObject().SetParent(&c.BallAt(2)->gameObject());
    c.BallAt(2)->powerUp = marker->SelfRef<PowerBall>();
    ASSERT_TRUE(c.CheckRemove(c.BallAt(1), std::nullopt));
    EXPECT_TRUE(c.backupBalls);
    EXPECT_EQ(c.backupBallsToWaypoint, 0);
    EXPECT_TRUE(std::any_of(p.run.audio().plays.begin(), p.run.audio().plays.end(),
                            [](const auto& x) { return x.clip == "sound_16"; }));
}

TEST(BallLinePowerUps, SlowDownHoldsOnlyItsChainForFiveSeconds) {
    Play p(gameplay_test::TwoTrackMap, "1-4");
    p.LoadStill();
    p.L().levelMaxSpeed = 1;
    p.C(0).StageBalls({{0, 500}});
    p.C(1).StageBalls({{0, 500}});
    p.C(0).slowDownBallEffectOn = true;
    p.C(0).slowDownBallEffectEndTime = static_cast<float>(p.L().NowMs()) + 5000;
    p.run.RunFor(4.5);
    EXPECT_FLOAT_EQ(p.C(0).BallAt(0)->waypoint, 500);
    EXPECT_GT(p.C(1).BallAt(0)->waypoint, 560);
    p.run.RunFor(1.0);
    EXPECT_FALSE(p.C(0).slowDownBallEffectOn);
    EXPECT_GT(p.C(0).BallAt(0)->waypoint, 500);
}

TEST(BallLineLook, BallsRollAPointSevenDegreesPerMoveOrFaceTheTrackWhenAnimated) {
    Play p;
    p.LoadStill();
    p.L().levelMaxSpeed = 1;
    p.C().StageBalls({{0, 500}});
    Ball* b = p.C().BallAt(0);
    const float before = b->t_rot;
    p.Ticks(3);
    EXPECT_NEAR(b->t_rot - before, 3 * 0.7f, 1e-4);
    EXPECT_NEAR(b->gameObject().rotation(), -b->t_rot, 1e-4);
    // Animated: a ball standing still shows the track heading (90 - 90 = 0)
    // and a timeline frame from its waypoint.
    p.page->AnimateBall = true;
    p.L().levelMaxSpeed = 0;
    p.Ticks(1);
    EXPECT_NEAR(b->rotation(), 0, 1e-3);
    const int w = static_cast<int>(std::nearbyint(b->waypoint));
    EXPECT_EQ(b->_currentframe, std::clamp(static_cast<int>(std::nearbyint((w % 94) * 0.5f)), 1, 47));
}

TEST(BallLinePowerUps, MarkersAgeOnTheStopwatchAndGoAwayAfterTwentySeconds) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({{0, 500}});
    p.run.RunFor(0.5);
    p.C().AddPowerUp();
    PowerBall* marker = p.C().BallAt(0)->powerUp.Get();
    ASSERT_TRUE(marker);
    p.run.RunFor(19);
    EXPECT_FALSE(marker->goAway);
    p.run.RunFor(1.5);
    EXPECT_TRUE(marker->goAway);
}

TEST(BallLineLook, BallsAreDrawnAtTheirDesignPointWhereverThePageSits) {
    for (platform::Vec3 pageAt : {platform::Vec3{0, 0, 0}, platform::Vec3{8, 0, 0}, platform::Vec3{-8, 1, 0}}) {
        Play p;
        p.LoadStill();
        p.page->gameObject().SetLocalPosition(pageAt);
        p.L().levelMaxSpeed = 1;
        p.C().StageBalls({{0, 500}, {1, 464}});
        p.Ticks(2);
        for (int i = 0; i < 2; ++i) {
            Ball* b = p.C().BallAt(i);
            const platform::Vec3 world = b->gameObject().position();
            EXPECT_NEAR(world.x, (b->x() - 400) / 100, 1e-4) << pageAt.x;
            EXPECT_NEAR(world.y, (240 - b->y()) / 100, 1e-4) << pageAt.x;
            EXPECT_NEAR(b->gameObject().rotation(), -b->rotation(), 1e-3);
        }
    }
}

// A second shot lands ahead of a shot still sliding to its place: the first
// shot still takes its place beside the ball it hit, one index further back.
TEST(BallLineFailures, ShotFollowsTheBallItHitWhenAnotherLandsAheadOfIt) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({{1, kHit + 72}, {2, kHit + 36}, {3, kHit}, {1, kHit - 36}});
    p.FireUp(0);
    ASSERT_TRUE(p.TicksUntil([&] { return !p.C().pushBalls.empty(); }, 30));
    ASSERT_EQ(p.C().pushBalls[0].hitIndex, 2);
    Ball* hit = p.C().BallAt(2);
    // Another ball takes its place at the front meanwhile.
    p.C().AddBall(4, 0);
    std::rotate(p.C().balls.begin(), p.C().balls.end() - 1, p.C().balls.end());
    p.C().BallAt(0)->waypoint = kHit + 108;
    ASSERT_TRUE(p.TicksUntil([&] { return p.C().pushBalls.empty(); }, 60));
    EXPECT_EQ(p.Colors(), (std::vector<int>{4, 1, 2, 3, 0, 1}));
    EXPECT_EQ(p.C().BallAt(3), hit);
    EXPECT_NEAR(hit->waypoint - p.C().BallAt(4)->waypoint, 36, 1e-3);
}

// The chain empties under a flying shot and a new ball enters at the start
// of the track, far from the shot: the shot is dropped at once instead of
// crawling across the board to it.
TEST(BallLineFailures, ShotWhoseChainEmptiedIsDroppedWhenTheNewRearBallIsFar) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({{1, kHit + 36}, {3, kHit}});
    p.FireUp(0);
    ASSERT_TRUE(p.TicksUntil([&] { return !p.C().pushBalls.empty(); }, 30));
    for (auto& b : p.C().balls) b->Dispose();
    p.C().balls.clear();
    p.C().AddBall(2, 0);  // at the start of the track, 400 units from the shot
    p.Ticks(1);
    EXPECT_TRUE(p.C().pushBalls.empty());
    EXPECT_EQ(p.Colors(), (std::vector<int>{2}));
    EXPECT_EQ(p.L().chainBonus, 0);
}
