// The level-select map: pages, locks, stars, best scores, flips and the
// marker's walk.
#include "ui/LevelPage.h"

#include <algorithm>
#include <cmath>

#include "ControlFixture.h"
#include "platform/Render.h"
#include "ui/GameScoreScript.h"

namespace {

class LevelPageTest : public ControlFixture {
protected:
    static bool Unlocked(const SelectPointBase& p) { return p.BackGrooud_Obj->GetBool("unlock"); }
    static bool Locked(LevelSelectThume& t) {
        return !t.gameObject().GetComponent<platform::Collider2D>()->enabled() && t.slock->activeSelf();
    }
    // Where the marker stands relative to a thumb (it stands 0.4 above it).
    static platform::Vec3 Above(LevelSelectThume& t) { return t.gameObject().position() + platform::Vec3{0, 0.4f, 0}; }
    static void ExpectAt(LevelIcon& icon, platform::Vec3 p) {
        EXPECT_NEAR(icon.gameObject().position().x, p.x, 1e-3);
        EXPECT_NEAR(icon.gameObject().position().y, p.y, 1e-3);
    }
    bool HasLockOverlay(LevelPage& map) {
        platform::GameObject* page = map.curentpageObject.Get();
        return page && page->FindChild("PageLock") != nullptr;
    }
    void Flip(LevelPage& map, bool next) {
        Tap((next ? map.flipNext : map.flipPrev)->gameObject());
        Settle(0.6);
    }
};

TEST_F(LevelPageTest, MapInfoFindsThePageOfALevel) {
    LevelPage& map = *scene().Create("map").AddComponent<LevelPage>();
    map.map = Layout();
    EXPECT_EQ(map.getMapInfo(1), "0|1|12");
    EXPECT_EQ(map.getMapInfo(13), "1|13|23");
    EXPECT_EQ(map.getMapInfo(78), "5|68|78");
    EXPECT_EQ(map.getMapInfo(79), "-1|68|78");
    EXPECT_EQ(LevelPage::Get2AryObj(map.map, 0, 11), "720.000000|300.000000");
    EXPECT_EQ(LevelPage::Get2AryObj(map.map, 6, 0), "");
}

TEST_F(LevelPageTest, FreshInstallOpensOnPageZeroWithLevelOneMarked) {
    StartGame();
    LevelPage& map = OpenMap();
    EXPECT_EQ(map.map_id, 0);
    LevelSelectThume* one = Thumb(map, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(Unlocked(*one));
    EXPECT_FALSE(Locked(*one));
    EXPECT_EQ(one->gameObject().name(), "1-1");
    for (int l = 2; l <= 12; ++l) {
        ASSERT_NE(Thumb(map, l), nullptr);
        EXPECT_TRUE(Locked(*Thumb(map, l))) << "level " << l;
        EXPECT_FALSE(Unlocked(*Thumb(map, l)));
    }
    // Thumbs and road points of the page: 12 thumbs, 45 pairs in all.
    EXPECT_EQ(map.SelectObj_ary.size(), 45u);
    ASSERT_TRUE(map.YouIconObject->visible());
    ExpectAt(*map.YouIconObject, Above(*one));
    EXPECT_FALSE(map.flipPrev->gameObject().activeSelf());
    EXPECT_TRUE(map.flipNext->gameObject().activeSelf());
    EXPECT_FALSE(HasLockOverlay(map));
    EXPECT_TRUE(map.flipReady);
    // Pages 1 ... 5 are locked as a whole.
    for (int page = 1; page <= 5; ++page) {
        Flip(map, true);
        EXPECT_EQ(map.map_id, page);
        EXPECT_TRUE(HasLockOverlay(map)) << "page " << page;
        EXPECT_FALSE(map.YouIconObject->visible());
    }
    EXPECT_FALSE(map.flipNext->gameObject().activeSelf());
    EXPECT_TRUE(map.flipPrev->gameObject().activeSelf());
    // Flipping back to the first page brings the marker back to level 1.
    for (int page = 4; page >= 0; --page) Flip(map, false);
    EXPECT_EQ(map.map_id, 0);
    EXPECT_TRUE(map.YouIconObject->visible());
    ExpectAt(*map.YouIconObject, Above(*Thumb(map, 1)));
}

TEST_F(LevelPageTest, MarkerWalksOnceAfterALevelIsCompleted) {
    StartGame();
    Complete(4);
    ASSERT_EQ(LevelConfig::before_level, 4);
    ASSERT_EQ(LevelConfig::current_level, 5);
    LevelPage& map = OpenMap();   // 0.2 s of the 1 s wait before the walk have passed
    LevelSelectThume* four = Thumb(map, 4);
    LevelSelectThume* five = Thumb(map, 5);
    EXPECT_TRUE(Unlocked(*five));
    ExpectAt(*map.YouIconObject, Above(*four));
    EXPECT_FALSE(map.flipReady);
    // Flips are refused during the wait and the walk (the click still sounds).
    const size_t plays = runner.audio().plays.size();
    Tap(map.flipNext->gameObject());
    EXPECT_EQ(runner.audio().plays.size(), plays + 1);
    runner.RunFor(0.6);
    ExpectAt(*map.YouIconObject, Above(*four));
    EXPECT_TRUE(map.YouIconObject->light->activeSelf());
    EXPECT_EQ(map.map_id, 0);
    // The walk goes along entry 4's road points (the middle one of five here),
    // its glow hidden on the way.
    SelectPointBase* middle = nullptr;
    for (size_t i = 0; i + 1 < map.SelectObj_ary.size(); ++i)
        if (map.SelectObj_ary[i].Get() == four) middle = map.SelectObj_ary[i + 3].Get();
    ASSERT_NE(middle, nullptr);
    const platform::Vec3 via = middle->gameObject().position() + platform::Vec3{0, 0.4f, 0};
    float closest = 10;
    bool glowHidden = false;
    for (int i = 0; i < 240 && !map.flipReady; ++i) {
        runner.Step();
        const platform::Vec3 p = map.YouIconObject->gameObject().position();
        closest = std::min(closest, std::hypot(p.x - via.x, p.y - via.y));
        glowHidden |= !map.YouIconObject->light->activeSelf();
    }
    EXPECT_LT(closest, 0.1f);
    EXPECT_TRUE(glowHidden);
    EXPECT_TRUE(map.flipReady);
    ExpectAt(*map.YouIconObject, Above(*five));
    EXPECT_EQ(LevelConfig::before_level, 5);
    EXPECT_TRUE(map.YouIconObject->light->activeSelf());

    // The next visit shows the marker at 5 at once.
    control->BackChangePage("menu");
    Settle(0.7);
    LevelPage& again = OpenMap();
    EXPECT_TRUE(again.flipReady);
    ExpectAt(*again.YouIconObject, Above(*Thumb(again, 5)));
}

TEST_F(LevelPageTest, LastLevelOfAPageOpensTheNextPageWithoutAWalk) {
    StartGame();
    Complete(12);
    LevelPage& map = OpenMap();
    EXPECT_EQ(map.map_id, 1);
    EXPECT_TRUE(map.flipReady);
    ExpectAt(*map.YouIconObject, Above(*Thumb(map, 13)));
    EXPECT_FALSE(HasLockOverlay(map));
}

TEST_F(LevelPageTest, EveryLevelCompleteOpensTheLastPageAtTheLastLevel) {
    StartGame();
    Complete(78);
    ASSERT_EQ(LevelConfig::current_level, 79);
    LevelPage& map = OpenMap();
    EXPECT_EQ(map.map_id, 5);
    EXPECT_TRUE(map.flipReady);
    ASSERT_TRUE(map.YouIconObject->visible());
    ExpectAt(*map.YouIconObject, Above(*Thumb(map, 78)));
    EXPECT_FALSE(map.flipNext->gameObject().activeSelf());
}

TEST_F(LevelPageTest, StarsAndBestScores) {
    StartGame();
    GameData::saveLevelScore(1, 2500);
    GameData::SaveLevelStar(1, 2);
    GameData::SaveLevelStar(2, 0);
    LevelPage& map = OpenMap();
    LevelSelectThume* one = Thumb(map, 1);
    EXPECT_TRUE(one->star1->gameObject().activeSelf());
    EXPECT_TRUE(one->star1->GetBool("light"));
    EXPECT_TRUE(one->star2->GetBool("light"));
    EXPECT_TRUE(one->star3->gameObject().activeSelf());
    EXPECT_FALSE(one->star3->GetBool("light"));
    EXPECT_TRUE(one->ScoreNum->gameObject().activeSelf());
    EXPECT_EQ(one->ScoreNum->crrrentScore, 2500);
    EXPECT_EQ(one->levelNum->crrrentScore, 1);
    // No stars, no score: the template's unlit, hidden stars and no score line.
    LevelSelectThume* two = Thumb(map, 2);
    EXPECT_FALSE(two->star1->gameObject().activeSelf());
    EXPECT_FALSE(two->ScoreNum->gameObject().activeSelf());
    EXPECT_EQ(map.levelHighScore->crrrentScore, GameData::getHighScore());
}

TEST_F(LevelPageTest, FlipGuardAndMenuButtonDuringAFlip) {
    StartGame();
    LevelPage& map = OpenMap();
    Tap(map.flipNext->gameObject());
    EXPECT_FALSE(map.flipReady);
    map.NextPage();                  // refused: a flip is running
    map.PrevPage();
    Settle(0.6);
    EXPECT_EQ(map.map_id, 1);
    EXPECT_TRUE(map.flipReady);
    // Prev is hidden on page 0, so nothing happens there either.
    Flip(map, false);
    map.PrevPage();
    EXPECT_TRUE(map.flipReady);
    EXPECT_EQ(map.map_id, 0);
    // The menu button works at any time, also during a flip.
    Tap(map.flipNext->gameObject());
    Tap(map.LevelMenu->gameObject());
    Settle(1);
    EXPECT_NE(Current<MenuPage>(), nullptr);
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(LevelPageTest, LockedThumbIgnoresTouches) {
    StartGame();
    LevelPage& map = OpenMap();
    Tap(Thumb(map, 3)->gameObject());
    Settle(1);
    EXPECT_NE(Current<LevelPage>(), nullptr);
    EXPECT_EQ(LevelPage::TmpLevelName, "");
}

TEST_F(LevelPageTest, NarrowScreenShiftsTheMapLeftAndFollowsAResize) {
    engine().SetScreenSize(640, 480);   // 4:3
    StartGame();
    const float clip = ScreenAdaptation::clip_width;
    ASSERT_GT(clip, 0.1f);
    LevelPage& map = OpenMap();
    // Thumb 1 of page 0 stands at design x 80 (scene -3.2) before the crop.
    EXPECT_NEAR(Thumb(map, 1)->gameObject().position().x, -3.2f - clip, 1e-4);
    EXPECT_NEAR(map.mapsObject->position().x, -clip, 1e-4);
    EXPECT_NEAR(map.flipNext->gameObject().position().x, 3.6f - 2 * clip, 1e-4);
    ExpectAt(*map.YouIconObject, Above(*Thumb(map, 1)));
    // Back to a wide window: everything returns to its uncropped place.
    engine().SetScreenSize(800, 480);
    EXPECT_FLOAT_EQ(ScreenAdaptation::clip_width, 0);
    EXPECT_NEAR(Thumb(map, 1)->gameObject().position().x, -3.2f, 1e-4);
    EXPECT_NEAR(map.flipNext->gameObject().position().x, 3.6f, 1e-4);
    ExpectAt(*map.YouIconObject, Above(*Thumb(map, 1)));
}

}  // namespace

// A sideways swipe flips the map as the arrows do; one that starts on a
// thumb never starts its level, and a swipe past the last page does nothing.
TEST_F(LevelPageTest, SwipesFlipThePagesAndNeverChooseALevel) {
    StartGame();
    LevelPage& map = OpenMap();
    Settle(0.2);
    auto swipe = [&](platform::Vec3 from, float dx) {
        const platform::Vec3 p = Pixel(from);
        engine().TouchDown(p.x, p.y);
        runner.Step();
        for (int k = 1; k <= 4; ++k) {
            engine().TouchDrag(p.x + dx * static_cast<float>(k) / 4, p.y + static_cast<float>(k));
            runner.Step();
        }
        engine().TouchUp(p.x + dx, p.y + 4);
        Settle(1.2);
    };
    LevelSelectThume* one = Thumb(map, 1);
    ASSERT_NE(one, nullptr);
    swipe(one->gameObject().position(), -150);
    EXPECT_EQ(map.map_id, 1) << "a swipe to the left shows the next page";
    EXPECT_EQ(Current<FakeMainPage>(), nullptr) << "the level the swipe began on was not started";
    EXPECT_EQ(GameControl::GAME_STATE, GameControl::LEVELVIEW);
    swipe({0, 0, 0}, 150);
    EXPECT_EQ(map.map_id, 0) << "a swipe to the right goes back";
    swipe({0, 0, 0}, 150);
    EXPECT_EQ(map.map_id, 0) << "there is no page before the first";
    // The thumb still takes a plain tap afterwards.
    one = Thumb(map, 1);
    ASSERT_NE(one, nullptr);
    Tap(one->gameObject());
    Settle(2);
    EXPECT_NE(Current<FakeMainPage>(), nullptr);
}
