// Help for the player on the gameplay page: playing a level again from its
// windows, the stars of a win, the bar to the score target, the aim guide and
// its setting, and the first hints on 1-1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "content/LevelSelectLayout.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "flow/PlayerAids.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/ScreenAdaptation.h"
#include "gameplay/AimGuide.h"
#include "gameplay/Connon.h"
#include "gameplay/FirstHints.h"
#include "gameplay/GameplayTemplates.h"
#include "gameplay/LevelStars.h"
#include "gameplay/Levels.h"
#include "gameplay/TargetBar.h"
#include "content/LevelStarTable.h"
#include "flow/CalmSeas.h"
#include "ui/GameOver.h"
#include "ui/GameButton.h"
#include "platform/Camera.h"
#include "platform/Render.h"
#include "ui/GameButton.h"
#include "ui/GameControl.h"
#include "ui/GameOver.h"
#include "ui/LevelCompleted.h"
#include "ui/LevelPage.h"
#include "ui/Pausewins.h"
#include "ui/TipWIndowsScript.h"

using gameplay_test::Play;

namespace {

// Saved data bound to `engine`, loaded as at a start of the game.
void LoadSavedData(platform::Engine& engine) {
    GameData::Reset();
    LevelConfig::Reset();
    GameConfig::init(78);
    GameData::Bind(engine);
    GameData::InitGameData();
}

// A finger on a button: down and up at its centre, through the camera.
void Press(platform::HeadlessRunner& run, GameButton& button) {
    const platform::Vec3 px = run.engine().camera().WorldToScreen(button.gameObject().position());
    run.engine().TouchDown(px.x, px.y);
    run.Step();
    run.engine().TouchUp(px.x, px.y);
    run.Step();
}

// The whole game under its controller, started straight into a level.
class UnderControl : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenAdaptation::ResetStatics();
        GameControl::ResetStatics();
        LevelPage::ResetStatics();
        GameData::Reset();
        LevelConfig::Reset();
        RegisterGameplayTemplates(run.engine());
        control = &GameControl::Create(run.engine(), Levels().levelList, LevelSelectLayoutPages());
        control->MenuUiLink = control->MainUiLink;
        LevelPage::TmpLevelName = "1-3";
        run.Step();
        ASSERT_TRUE(run.RunUntil([&] { return Page() && Page()->level && Page()->level->allIntrosDone; }, 40));
    }
    void TearDown() override {
        GameControl::ResetStatics();
        LevelPage::ResetStatics();
        GameData::Reset();
        LevelConfig::Reset();
        ScreenAdaptation::ResetStatics();
    }
    MainPage* Page() const { return control ? dynamic_cast<MainPage*>(control->CurGameView.Get()) : nullptr; }

    platform::HeadlessRunner run{3};
    GameControl* control = nullptr;
};

TEST_F(UnderControl, EachWindowsAgainButtonStartsTheSameLevelOnAFreshPage) {
    enum class From { Pause, GameOver, Won };
    for (From from : {From::Pause, From::GameOver, From::Won}) {
        SCOPED_TRACE(static_cast<int>(from));
        MainPage* first = Page();
        ASSERT_NE(first, nullptr);
        const platform::ObjectRef firstObject = first->gameObject().ref();
        GameButton* again = nullptr;
        if (from == From::Pause) {
            first->PauseHandle();
            run.RunFor(0.6);
            auto* w = dynamic_cast<Pausewins*>(first->PausewinsObj.Get());
            ASSERT_NE(w, nullptr);
            again = w->Restart.Get();
        } else if (from == From::GameOver) {
            first->showGameOverWin();
            run.RunFor(1.5);   // pop-in, then the high score counts up
            auto* w = dynamic_cast<GameOver*>(first->overObj.Get());
            ASSERT_NE(w, nullptr);
            again = w->Retry.Get();
        } else {
            first->SetScore(first->level->stopScore * 2.5f);
            first->showCompleted();
            run.RunFor(3);     // pop-in, stars, score and best count up
            auto* w = dynamic_cast<LevelCompleted*>(first->completedObj.Get());
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->Stars, 2);
            again = w->Replay.Get();
        }
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(again->TouchEnabled());
        Press(run, *again);
        // The window pops out, a new page slides in and loads; no map between.
        ASSERT_TRUE(run.RunUntil([&] { return Page() && Page() != first && Page()->level && Page()->level->levelLoaded; }, 10));
        EXPECT_EQ(GameControl::GAME_STATE, GameControl::MAINVIEW);
        MainPage* second = Page();
        EXPECT_EQ(second->levelName, "1-3");
        EXPECT_EQ(second->score(), 0);
        EXPECT_EQ(second->level->levelPoints, 0);
        EXPECT_FALSE(second->isPaused);
        run.RunFor(1);
        EXPECT_FALSE(firstObject) << "the page left behind was not disposed";
        ASSERT_TRUE(run.RunUntil([&] { return Page()->level->allIntrosDone; }, 40));
    }
    // The win in between was saved: level 4 is open, with two stars on 3.
    EXPECT_EQ(GameData::getStarOfLevel(3), 2);
    EXPECT_GE(LevelConfig::unlock_level, 4);
}

TEST(LevelStarsRule, OneForAWinMoreForPointsOverTheTarget) {
    struct Case {
        long long points, target;
        int stars;
    };
    for (const Case c : {Case{1500, 1500, 1}, Case{2999, 1500, 1}, Case{3000, 1500, 2}, Case{4499, 1500, 2},
                         Case{4500, 1500, 3}, Case{90000, 1500, 3}, Case{10, 0, 1}, Case{0, -5, 1}})
        EXPECT_EQ(LevelStars::ForWin(c.points, c.target), c.stars) << c.points << " of " << c.target;
}

TEST(LevelStarsSaved, TheBestOfAllWinsIsKeptAsWholeNumbersInTheStarList) {
    Play p(gameplay_test::StraightMap, "1-2");
    LoadSavedData(p.run.engine());
    ASSERT_TRUE(p.Load());
    // Level 2's own star points (content/LevelStarTable.h).
    const auto row = content::StarPointsOf(1);
    ASSERT_TRUE(row.has_value());
    const int two = row->twoStars, three = row->threeStars;
    // Each win saves its own stars; the list keeps the higher count.
    struct Win {
        int score, stars, kept;
    };
    for (const Win w : {Win{two, 2, 2}, Win{two - 10, 1, 2}, Win{three, 3, 3}, Win{three - 10, 2, 3}}) {
        p.page->SetScore(w.score);
        p.page->showCompleted();
        EXPECT_EQ(p.page->starsWon, w.stars) << w.score;
        EXPECT_EQ(GameData::getStarOfLevel(2), w.kept) << w.score;
    }
    std::string expected = "0|3";
    for (int l = 3; l <= 78; ++l) expected += "|0";
    EXPECT_EQ(p.run.engine().prefs().GetString("levelStarString"), expected);
    GameData::Reset();
    LevelConfig::Reset();
}

// Three losses of one level in a row offer a calm try on the game-over
// window; taking it starts the level again with its chains at three quarters
// of their speed, and a calm win earns one star however many points it
// makes, unlocks the next level, and marks the best as calm; the stars
// already stored stay.
TEST(CalmSeasTry, OfferedAfterThreeLossesSlowerAndCappedAtOneStar) {
    {
        Play p(gameplay_test::StraightMap, "1-2");
        LoadSavedData(p.run.engine());
        ASSERT_TRUE(p.Load());
        const float fullSpeed = p.L().levelMaxSpeed, fullMin = p.L().levelMinSpeed;
        for (int loss = 1; loss <= 3; ++loss) {
            SCOPED_TRACE(loss);
            p.page->overObj = nullptr;
            p.page->showGameOverWin();
            p.run.RunFor(1);
            auto* over = dynamic_cast<GameOver*>(p.page->overObj.Get());
            ASSERT_NE(over, nullptr);
            EXPECT_EQ(over->CalmOffered, loss >= CalmSeas::kLossesBeforeOffer);
            ASSERT_TRUE(over->Calm);
            EXPECT_EQ(over->Calm->gameObject().activeSelf(), loss >= CalmSeas::kLossesBeforeOffer);
            over->Dispose();
        }
        EXPECT_TRUE(CalmSeas::Offered(2));
        EXPECT_FALSE(CalmSeas::Offered(3)) << "the offer is for the level lost";
        // The reply "Calm" sets up the calm start (without a controller the
        // page stays; the next page made takes it).
        p.page->OverWinsCloseHandle("Calm");
        EXPECT_TRUE(CalmSeas::nextTry);

        Play calm(gameplay_test::StraightMap, "1-2");
        EXPECT_FALSE(CalmSeas::nextTry) << "one start only";
        ASSERT_TRUE(calm.Load());
        EXPECT_TRUE(calm.L().calmTry);
        EXPECT_FLOAT_EQ(calm.L().levelMaxSpeed, fullSpeed * 0.75f);
        EXPECT_FLOAT_EQ(calm.L().levelMinSpeed, fullMin * 0.75f);
        // A calm win far above the 3-star points: one star, the next level
        // open, the best marked calm, the offer over.
        calm.page->SetScore(content::StarPointsOf(1)->threeStars * 2);
        calm.page->showCompleted();
        EXPECT_EQ(calm.page->starsWon, 1);
        EXPECT_EQ(GameData::getStarOfLevel(2), 1);
        EXPECT_GE(LevelConfig::unlock_level, 3);
        EXPECT_TRUE(CalmSeas::BestIsCalm(2));
        EXPECT_FALSE(CalmSeas::Offered(2));
        auto* done = dynamic_cast<LevelCompleted*>(calm.page->completedObj.Get());
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->Calm);
        ASSERT_NE(done->CalmMark.Get(), nullptr);
        EXPECT_TRUE(done->CalmMark.Get()->activeSelf());
        // Saved where the game keeps its data (the engine the saved data is bound to).
        EXPECT_EQ(p.run.engine().prefs().GetString("calmLevelString").rfind("0|1|0", 0), 0u);
    }
    // The saved data was bound to an engine of the block above.
    GameData::Reset();
    LevelConfig::Reset();
    {
        // A full-speed win with three stars, then a calm one: the three stay
        // and the best is not a calm one.
        Play p(gameplay_test::StraightMap, "1-2");
        LoadSavedData(p.run.engine());
        ASSERT_TRUE(p.Load());
        p.page->SetScore(content::StarPointsOf(1)->threeStars);
        p.page->showCompleted();
        EXPECT_EQ(GameData::getStarOfLevel(2), 3);
        CalmSeas::nextTry = true;
        Play calm(gameplay_test::StraightMap, "1-2");
        ASSERT_TRUE(calm.Load());
        calm.page->SetScore(content::StarPointsOf(1)->threeStars);
        calm.page->showCompleted();
        EXPECT_EQ(calm.page->starsWon, 1);
        EXPECT_EQ(GameData::getStarOfLevel(2), 3);
        EXPECT_FALSE(CalmSeas::BestIsCalm(2));
    }
    GameData::Reset();
    LevelConfig::Reset();
}

// The header bar runs to the 3-star points: the target's socket sits where
// the target lies along it, a small star marks the 2-star points and one the
// bar's end, each lit once its points are reached; a calm try shows neither.
TEST(TargetBarStars, MarksTheTwoAndThreeStarPointsAndLightsThem) {
    Play p(gameplay_test::StraightMap, "1-2");
    ASSERT_TRUE(p.Load());
    TargetBar* bar = p.page->targetBar.Get();
    ASSERT_NE(bar, nullptr);
    const auto row = *content::StarPointsOf(1);
    p.run.RunFor(0.2);
    EXPECT_TRUE(bar->StarMarksShown());
    EXPECT_NEAR(bar->TargetAt(), p.L().stopScore / row.threeStars, 1e-4);
    EXPECT_NEAR(bar->TwoStarsAt(), static_cast<float>(row.twoStars) / row.threeStars, 1e-4);
    EXPECT_FALSE(bar->StarLit(0));
    p.page->SetScore(row.twoStars);
    p.run.RunFor(3);
    EXPECT_TRUE(bar->MarkLit());
    EXPECT_TRUE(bar->StarLit(0));
    EXPECT_FALSE(bar->StarLit(1));
    p.page->SetScore(row.threeStars);
    p.run.RunFor(3);
    EXPECT_TRUE(bar->StarLit(1));
    EXPECT_FLOAT_EQ(bar->Fill(), 1.0f) << "the target's share is full";

    CalmSeas::nextTry = true;
    Play calm(gameplay_test::StraightMap, "1-2");
    ASSERT_TRUE(calm.Load());
    calm.run.RunFor(0.2);
    EXPECT_FALSE(calm.page->targetBar.Get()->StarMarksShown());
    EXPECT_FLOAT_EQ(calm.page->targetBar.Get()->TargetAt(), 1.0f);
    CalmSeas::Reset();
}

TEST(TargetBarFill, FollowsTheScoreDisplayAndLightsItsMarkAtTheTarget) {
    EXPECT_FLOAT_EQ(TargetBar::Share(250, 1000), 0.25f);
    EXPECT_FLOAT_EQ(TargetBar::Share(1500, 1000), 1.0f);
    EXPECT_FLOAT_EQ(TargetBar::Share(-3, 1000), 0.0f);
    EXPECT_FLOAT_EQ(TargetBar::Share(0, 0), 1.0f);
    // The slot shortens as the best frame comes in on narrower screens.
    EXPECT_FLOAT_EQ(TargetBar::WidthFor(0), TargetBar::kWidth);
    EXPECT_LT(TargetBar::WidthFor(0.5f), TargetBar::kWidth);
    EXPECT_GT(TargetBar::WidthFor(0.5f), TargetBar::kMinWidth);
    EXPECT_FLOAT_EQ(TargetBar::WidthFor(2), TargetBar::kMinWidth);

    Play p;
    p.LoadStill();
    p.L().stopScore = 1000;
    TargetBar* bar = p.page->targetBar.Get();
    ASSERT_NE(bar, nullptr);
    p.run.Step();
    EXPECT_FLOAT_EQ(bar->Fill(), 0);
    p.page->SetScore(600);
    p.run.RunFor(0.05);
    EXPECT_GT(bar->Fill(), 0);
    EXPECT_LT(bar->Fill(), 0.6f) << "the bar fills as the points count up";
    p.run.RunFor(1);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.6f);
    EXPECT_FALSE(bar->MarkLit());
    p.page->SetScore(1300);
    p.run.RunFor(1.5);
    EXPECT_FLOAT_EQ(bar->Fill(), 1.0f);
    EXPECT_TRUE(bar->MarkLit());
}

TEST(AimGuideSetting, StoredSettingsAndTheStagesTheyCover) {
    platform::HeadlessRunner run;
    GameData::Reset();
    GameData::Bind(run.engine());
    EXPECT_EQ(PlayerAids::aimGuide(), PlayerAids::AimGuide::EarlyStages);
    struct Case {
        PlayerAids::AimGuide setting;
        bool stage1, stage2, stage3, stage15;
    };
    for (const Case c : {Case{PlayerAids::AimGuide::EarlyStages, true, true, false, false},
                         Case{PlayerAids::AimGuide::Always, true, true, true, true},
                         Case{PlayerAids::AimGuide::Never, false, false, false, false}}) {
        PlayerAids::setAimGuide(c.setting);
        EXPECT_EQ(PlayerAids::aimGuide(), c.setting);
        EXPECT_EQ(PlayerAids::AimGuideOn(1), c.stage1);
        EXPECT_EQ(PlayerAids::AimGuideOn(2), c.stage2);
        EXPECT_EQ(PlayerAids::AimGuideOn(3), c.stage3);
        EXPECT_EQ(PlayerAids::AimGuideOn(15), c.stage15);
    }
    EXPECT_EQ(PlayerAids::Next(PlayerAids::AimGuide::EarlyStages), PlayerAids::AimGuide::Always);
    EXPECT_EQ(PlayerAids::Next(PlayerAids::AimGuide::Always), PlayerAids::AimGuide::Never);
    EXPECT_EQ(PlayerAids::Next(PlayerAids::AimGuide::Never), PlayerAids::AimGuide::EarlyStages);
    // A stored value that is no setting reads as the default, with a log line.
    run.engine().prefs().SetInt(PlayerAids::kAimGuideKey, 7);
    EXPECT_EQ(PlayerAids::aimGuide(), PlayerAids::AimGuide::EarlyStages);
    GameData::Reset();
}

TEST(AimGuideOnThePage, ShowsWhileAimingAndEndsWhereTheShotWouldHit) {
    // A ball ahead of the cannon on the straight track (y = 240).
    Play p;
    p.LoadStill();
    // Waypoint w lies at x = w + 1: balls at x 361, 397 and 433.
    p.C().StageBalls({{1, 432}, {2, 396}, {3, 360}});
    AimGuide* guide = p.page->aimGuide.Get();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->enabled) << "stage 1 has the guide by default";
    p.run.Step();
    EXPECT_FALSE(guide->Showing());
    p.page->MouseDownAt(400, 300);
    p.page->MouseDragAt(400, 300);   // straight up
    p.run.Step();
    ASSERT_TRUE(guide->Showing());
    EXPECT_GT(guide->DotsShown(), 3);
    const AimGuide::Path& path = guide->shown();
    EXPECT_TRUE(path.hit);
    EXPECT_FALSE(path.coin);
    EXPECT_EQ(path.chain, 0);
    EXPECT_EQ(path.ball, 1) << "the ball at x 397, in the line of fire";
    const Ball* hit = p.C().BallAt(path.ball);
    ASSERT_NE(hit, nullptr);
    EXPECT_LE(std::hypot(path.x1 - hit->x(), path.y1 - hit->y()), 36.0f);
    EXPECT_FLOAT_EQ(path.x1, 400);
    // Lifting the finger fires and the guide goes.
    p.page->MouseUpAt(400, 300);
    p.run.Step();
    EXPECT_FALSE(guide->Showing());
}

// Aiming with the keys or a pad shows the guide too (no finger is down),
// and a touch of the screen hands aiming back to the finger.
TEST(AimGuideOnThePage, ShowsWhileAimingWithKeysOrAPad) {
    for (const char* how : {"keys", "pad"}) {
        SCOPED_TRACE(how);
        Play p;
        p.LoadStill();
        p.C().StageBalls({{1, 432}, {2, 396}, {3, 360}});
        AimGuide* guide = p.page->aimGuide.Get();
        ASSERT_NE(guide, nullptr);
        if (std::string(how) == "keys") {
            p.run.engine().KeyDown(platform::Key::Left);
            p.run.Step();
            p.run.engine().KeyUp(platform::Key::Left);
        } else {
            p.run.engine().SetStick(1, 0);
            p.run.Step();
            p.run.engine().SetStick(0, 0);
        }
        p.run.Step();
        EXPECT_FALSE(p.page->MouseDown);
        EXPECT_TRUE(guide->Showing());
        EXPECT_GT(guide->DotsShown(), 3);
    }
}

TEST(AimGuideOnThePage, LaterStagesHaveItOnlyWhenSwitchedOn) {
    for (auto [setting, shown] : {std::pair{PlayerAids::AimGuide::EarlyStages, false},
                                  std::pair{PlayerAids::AimGuide::Always, true}}) {
        Play p(gameplay_test::StraightMap, "3-1");
        GameData::Reset();
        GameData::Bind(p.run.engine());
        PlayerAids::setAimGuide(setting);
        // The setting is read when the page is made: a second page shows it.
        Play q(gameplay_test::StraightMap, "3-1");
        q.LoadStill();
        q.page->MouseDownAt(400, 300);
        q.page->MouseDragAt(400, 300);
        q.run.Step();
        EXPECT_EQ(q.page->aimGuide->Showing(), shown) << static_cast<int>(setting);
        GameData::Reset();
    }
}

// 1-1 with its own two cannons, the saved data loaded as on a first start.
class FirstPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenAdaptation::ResetStatics();
        LoadSavedData(run.engine());
    }
    void TearDown() override {
        GameData::Reset();
        LevelConfig::Reset();
        ScreenAdaptation::ResetStatics();
    }
    platform::HeadlessRunner run{4};
};

TEST_F(FirstPlay, ThreeHintsOnceEachAndNeverAgain) {
    MainPage& page = MainPage::Create(run.engine(), "1-1");
    FirstHints* hints = page.firstHints.Get();
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return hints->OpenNumber() == 0; }, 30));
    EXPECT_NE(hints->OpenHint(), nullptr);
    EXPECT_TRUE(FirstHints::Shown(0));
    // Firing closes the first; once the shot is in, the second opens.
    Connon* cannon = page.level->activeCannon.Get();
    ASSERT_TRUE(run.RunUntil([&] { return cannon->ball && !cannon->Out; }, 5));
    page.MouseDownAt(cannon->x(), 80);
    page.MouseDragAt(cannon->x(), 80);
    page.MouseUpAt(cannon->x(), 80);
    run.Step();
    EXPECT_EQ(hints->OpenNumber(), -1);
    ASSERT_TRUE(run.RunUntil([&] { return hints->OpenNumber() == 1; }, 10));
    // Unanswered, it goes after a while; then the third points at the other cannon.
    ASSERT_TRUE(run.RunUntil([&] { return hints->OpenNumber() == 4; }, FirstHints::kHintSeconds + 5));
    const int other = page.level->activeCannonIndex == 0 ? 1 : 0;
    page.level->SwitchToCannon(other);
    run.Step();
    EXPECT_EQ(hints->OpenNumber(), -1);
    EXPECT_EQ(hints->step(), 3);
    EXPECT_EQ(run.engine().prefs().GetString("HintString"), "1|1|2|2|1|2|2|2|2|2|2|2|2|2|2");

    // The next play of 1-1, after a restart of the game: no hints.
    const std::string saved = run.engine().prefs().GetString("HintString");
    platform::HeadlessRunner later(5);
    later.engine().prefs().SetString("HintString", saved);
    LoadSavedData(later.engine());
    MainPage& again = MainPage::Create(later.engine(), "1-1");
    EXPECT_EQ(again.firstHints.Get(), nullptr);
    later.RunFor(8);
    EXPECT_EQ(later.engine().scene().Find("MainPage/TipWindows"), nullptr);
}

// The hint's picture: the one child of its body that is not a strip.
std::string HintPicture(const FirstHints& hints) {
    const TipWIndowsScript* w = hints.OpenHint();
    if (!w || !w->TipInfo) return "";
    for (const platform::GameObject* child : w->TipInfo->children())
        if (const auto* r = child->GetComponent<platform::SpriteRenderer>(); r && r->texture.rfind("hint_", 0) == 0 && r->texture != "hint_bg")
            return r->texture;
    return "";
}

TEST_F(FirstPlay, TheWordsFollowTheInputInUse) {
    MainPage& page = MainPage::Create(run.engine(), "1-1");
    FirstHints* hints = page.firstHints.Get();
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return hints->OpenNumber() == 0; }, 30));
    EXPECT_EQ(HintPicture(*hints), "hint_0");
    const struct {
        platform::Key key;
        const char* picture;
    } cases[] = {{platform::Key::Left, "hint_0_keys"}, {platform::Key::PadLeft, "hint_0_pad"}, {platform::Key::Right, "hint_0_keys"}};
    for (const auto& c : cases) {
        run.engine().KeyDown(c.key);
        run.Step();
        run.engine().KeyUp(c.key);
        run.Step();
        EXPECT_EQ(HintPicture(*hints), c.picture) << platform::KeyName(c.key);
    }
    // The arrow ends short of the cannon it names, pointing at it.
    Connon* cannon = page.level->activeCannon.Get();
    const TipWIndowsScript* w = hints->OpenHint();
    ASSERT_TRUE(w && cannon && w->Arrow());
    const platform::Vec3 a = w->Arrow()->position();
    const float cx = CoordinateSystem::FlashXToSceneX(cannon->x()) / 100, cy = CoordinateSystem::FlashYToSceneY(cannon->y()) / 100;
    EXPECT_NEAR(std::hypot(a.x - cx, a.y - cy), 0.23f + 0.34f, 0.02f)
        << "the arrow's middle lies its half length and the ring's reach from the cannon";
    // A touch brings the touch words back.
    run.engine().TouchDown(10, 10);
    run.engine().TouchUp(10, 10);
    run.Step();
    ASSERT_EQ(hints->OpenNumber(), 0);
    EXPECT_EQ(HintPicture(*hints), "hint_0");
}

TEST_F(FirstPlay, NotForAPlayerWhoHasWonOneOne) {
    // Saved data from before the hints were kept: 1-1 won, the hint list fresh.
    platform::HeadlessRunner won(6);
    std::string stars = "2";
    for (int i = 1; i < 78; ++i) stars += "|0";
    won.engine().prefs().SetString("levelStarString", stars);
    LoadSavedData(won.engine());
    MainPage& page = MainPage::Create(won.engine(), "1-1");
    EXPECT_EQ(page.firstHints.Get(), nullptr);
    won.RunFor(6);
    EXPECT_EQ(won.engine().scene().Find("MainPage/TipWindows"), nullptr);
}

TEST_F(FirstPlay, OnlyLevelOneOneHasThem) {
    MainPage& page = MainPage::Create(run.engine(), "1-2");
    EXPECT_EQ(page.firstHints.Get(), nullptr);
}

}  // namespace
