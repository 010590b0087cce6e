// The controller: the start, the slides between the three pages, requests
// during a slide, and the hand-over of the chosen level.
#include "ui/GameControl.h"

#include <cmath>

#include "ControlFixture.h"
#include "flow/PhoneInterface.h"
#include "ui/GameScoreScript.h"

namespace {

using GameControlTest = ControlFixture;

TEST_F(GameControlTest, StartShowsTheMenuAtOnceWithoutASlide) {
    StartGame();
    MenuPage* menu = Current<MenuPage>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->init);
    EXPECT_EQ(menu->PageName, "MenuPage");
    EXPECT_EQ(GameControl::GAME_STATE, GameControl::MENUVIEW);
    EXPECT_FALSE(control->Sliding());
    EXPECT_EQ(engine().tweens().RunningCount(engine().cameraObject().ref()), 0);
    EXPECT_EQ(CameraAt(), (platform::Vec3{ScreenAdaptation::SourceX, ScreenAdaptation::SourceY, -10}));
    EXPECT_EQ(LevelConfig::total_level, 78);
    EXPECT_EQ(LevelConfig::unlock_level, 1);
}

TEST_F(GameControlTest, PlaySlidesTheMapInFromTheRight) {
    StartGame();
    platform::ObjectRef menu = control->CurGameView.Object();
    Tap(Current<MenuPage>()->PlayButton->gameObject());
    LevelPage* map = Current<LevelPage>();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->gameObject().position().x, 8);
    EXPECT_FALSE(map->init);
    runner.RunFor(0.25);
    EXPECT_TRUE(menu);          // the old page lives until the slide ends
    EXPECT_GT(CameraAt().x, 1);
    runner.RunFor(0.3);
    EXPECT_FALSE(menu);
    EXPECT_TRUE(map->init);
    EXPECT_FLOAT_EQ(map->gameObject().position().x, 0);
    EXPECT_FLOAT_EQ(CameraAt().x, ScreenAdaptation::SourceX);
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(GameControlTest, ChosenLevelIsKnownBeforeTheGameplayPageExistsAndExitsSlideBackFromTheLeft) {
    StartGame();
    LevelPage& map = OpenMap();
    Settle(0.2);
    Tap(Thumb(map, 1)->gameObject());
    Settle(0.35);   // the thumb's shake, then the switch
    auto* game = Current<FakeMainPage>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->levelAtCreation, "1-1");
    EXPECT_FLOAT_EQ(game->gameObject().position().x, 8);
    Settle(0.6);
    EXPECT_EQ(game->inits, 1);
    // Every way out of a level goes back to the map, in from the left.
    control->BackChangePage("level");
    LevelPage* back = Current<LevelPage>();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->gameObject().position().x, -8);
    runner.RunFor(0.2);
    EXPECT_LT(CameraAt().x, -1);
    Settle(0.5);
    EXPECT_TRUE(back->init);
    EXPECT_EQ(PageCount(), 1);
    control->BackChangePage("nowhere");
    EXPECT_FALSE(control->Sliding());
}

TEST_F(GameControlTest, DoubleTouchOnAThumbStartsOneLevel) {
    StartGame();
    LevelPage& map = OpenMap();
    Settle(0.2);
    LevelSelectThume* thumb = Thumb(map, 1);
    Tap(thumb->gameObject());
    Tap(thumb->gameObject());
    Settle(2);
    EXPECT_NE(Current<FakeMainPage>(), nullptr);
    EXPECT_EQ(Current<FakeMainPage>()->inits, 1);
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(GameControlTest, RequestDuringASlideIsMadeAfterIt) {
    StartGame();
    control->MenuPlayHandle();
    runner.RunFor(0.2);
    control->BackChangePage("menu");   // while the map slides in
    control->MenuPlayHandle();         // ... and the map again: already on its way
    control->BackChangePage("menu");   // the last request wins
    EXPECT_LE(PageCount(), 2);
    Settle(0.4);
    EXPECT_TRUE(control->Sliding());   // the held request is running
    EXPECT_EQ(GameControl::GAME_STATE, GameControl::MENUVIEW);
    Settle(1);
    ASSERT_NE(Current<MenuPage>(), nullptr);
    EXPECT_TRUE(Current<MenuPage>()->init);
    EXPECT_EQ(PageCount(), 1);
    EXPECT_FLOAT_EQ(CameraAt().x, ScreenAdaptation::SourceX);
}

TEST_F(GameControlTest, PageThatCannotBeMadeKeepsTheCurrentOne) {
    StartGame();
    control->GoToPage(7);
    EXPECT_NE(Current<MenuPage>(), nullptr);
    control->MainUiLink = "NoSuchPage";
    control->GoToPage(GameControl::MAINVIEW);
    EXPECT_NE(Current<MenuPage>(), nullptr);
    EXPECT_EQ(GameControl::GAME_STATE, GameControl::MENUVIEW);
    EXPECT_TRUE(runner.log().Contains("no page template for page 7"));
}

TEST_F(GameControlTest, SecondStartKeepsTheBridgeAndTheLoadedData) {
    StartGame();
    Complete(2);
    const int unlocked = LevelConfig::unlock_level;
    auto bridges = [&] {
        int n = 0;
        for (platform::GameObject* r : scene().Roots()) n += r->GetComponent<PhoneInterface>() != nullptr;
        return n;
    };
    EXPECT_EQ(bridges(), 1);
    scene().Destroy(&control->gameObject());
    runner.Step();
    StartGame();
    EXPECT_EQ(bridges(), 1);
    EXPECT_EQ(LevelConfig::unlock_level, unlocked);
    EXPECT_NE(Current<MenuPage>(), nullptr);
}

}  // namespace

// The map slides in whole: its backdrop, thumbs and high score are there
// from the first frame of the slide; its flips wait for the slide's end.
TEST_F(GameControlTest, TheMapSlidesInWholeWithItsHighScore) {
    GameData::saveHighSore(4321, false);
    StartGame();
    Tap(Current<MenuPage>()->PlayButton->gameObject());
    LevelPage* map = Current<LevelPage>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->init);
    EXPECT_TRUE(map->mapsObject);
    EXPECT_FALSE(map->SelectObj_ary.empty());
    ASSERT_TRUE(map->levelHighScore);
    EXPECT_EQ(map->levelHighScore->crrrentScore, 4321);
    EXPECT_FALSE(map->flipReady);
    runner.RunFor(0.6);
    EXPECT_TRUE(map->init);
    EXPECT_TRUE(map->flipReady);
    EXPECT_EQ(map->levelHighScore->crrrentScore, 4321);
}
