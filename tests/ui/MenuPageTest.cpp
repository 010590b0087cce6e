/*
 * Drives the main menu page through taps and simulated time, and checks what the player would see
 * or hear. Most tests start the game, take the current page as the menu, tap its buttons and let
 * the runner advance so that windows can open, fade or go away. The shape test instead builds the
 * menu straight from its template, so that it can set the screen statics first. Results are read
 * from the page's own fields and from the runner's records of sounds played and host events.
 */
#include "ui/MenuPage.h"

#include <algorithm>

#include "effects/BaseSpriteAnim.h"

#include "ControlFixture.h"
#include "platform/Render.h"
#include "ui/SetWins.h"

namespace {

class MenuPageTest : public ControlFixture {
protected:
    // Counts the click sounds since the runner's record began. Nothing here clears that record, so
    // a test that needs only later clicks must save the count first and compare against it.
    int Clicks() {
        int n = 0;
        for (auto& p : runner.audio().plays) n += p.clip == "sound_1";
        return n;
    }
};

TEST_F(MenuPageTest, SettingsTappedTwiceClicksTwiceAndOpensOneWindow) {
    StartGame();
    MenuPage* menu = Current<MenuPage>();
    Tap(menu->SetButton->gameObject());
    // A reference that turns false once its object is gone, so it can show both that the second
    // tap kept the same window and, at the end, that the window was really destroyed.
    platform::ObjectRef first = menu->SetWinObj.Object();
    Tap(menu->SetButton->gameObject());
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(menu->SetWinObj.Object(), first);
    int windows = 0;
    for (platform::GameObject* c : menu->gameObject().children()) windows += c->GetComponent<SetWins>() != nullptr;
    EXPECT_EQ(windows, 1);
    // Closing it lets the menu forget it.
    runner.RunFor(0.5);
    // Half a second has passed by now because the window's buttons do not answer while it is still
    // popping in.
    Tap(menu->SetWinObj->Close->gameObject());
    runner.RunFor(0.5);
    EXPECT_FALSE(menu->SetWinObj);
    EXPECT_FALSE(first);
}

// The title, its skull and the play button stand taller than the settings
// window: they fade out while it is open and come back when it has gone.
TEST_F(MenuPageTest, TitleFadesWhileSettingsAreOpen) {
    StartGame();
    MenuPage* menu = Current<MenuPage>();
    platform::GameObject* title = menu->PlayButton->gameObject().FindChild("menu_title");
    ASSERT_NE(title, nullptr);
    auto alpha = [&] { return title->GetComponent<platform::SpriteRenderer>()->color.a; };
    auto playAlpha = [&] { return menu->PlayButton->gameObject().GetComponent<platform::SpriteRenderer>()->color.a; };
    EXPECT_FLOAT_EQ(alpha(), 1);
    Tap(menu->SetButton->gameObject());
    runner.RunFor(0.5);
    EXPECT_LT(alpha(), 0.01f);
    EXPECT_LT(playAlpha(), 0.01f);
    Tap(menu->SetWinObj->Close->gameObject());
    // Longer than the wait for opening, since the window has to leave before the title fades back.
    runner.RunFor(0.8);
    EXPECT_FALSE(menu->SetWinObj);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_FLOAT_EQ(playAlpha(), 1);
}

TEST_F(MenuPageTest, RankingAsksTheHostUnlessSettingsAreOpen) {
    StartGame();
    MenuPage* menu = Current<MenuPage>();
    auto leaderboardRequests = [&] {
        int n = 0;
        for (auto& e : runner.host().events) n += e.first == "ShowLeaderBoard";
        return n;
    };
    Tap(menu->SetButton->gameObject());
    const int clicks = Clicks();
    // Called directly rather than by a tap, so the handler itself must refuse; a tap might merely
    // be stopped by the window lying over the button.
    menu->RankHandle();
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(leaderboardRequests(), 0);
    menu->CloseSet();
    Tap(menu->RankButton->gameObject());
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(leaderboardRequests(), 1);
}

// The play button stays in the middle of what shows; the flag keeps to the
// left edge and the round buttons to the right one at every shape: a narrow
// screen crops nothing of them, a wide one spreads them out.
TEST_F(MenuPageTest, ItemsKeepToTheMiddleOrToAnEdgeAtEveryShape) {
    struct Case {
        float clip, visibleW;
        float playShift, iconShift, rankShift;  // scene units
    };
    // At 100 design units to a scene unit, a width of 1056 has 256 more than 800, so each edge
    // moves out by 1.28. With 0.5 clipped from each side, the middle moves by -0.5 and the right
    // edge by -1.
    for (Case c : {Case{0, 800, 0, 0, 0}, Case{0.5f, 700, -0.5f, 0, -1}, Case{0, 1056, 0, -1.28f, 1.28f}}) {
        ScreenAdaptation::clip_width = c.clip;
        ScreenAdaptation::visible_width = c.visibleW;
        platform::GameObject& o = engine().templates().Instantiate("MenuPage");
        auto* menu = o.GetComponent<MenuPage>();
        // The places are read before the first step, because the creation step is what applies the
        // shift.
        const float play = menu->PlayButton->gameObject().position().x;
        const float rank = menu->RankButton->gameObject().position().x;
        const float icon = menu->Icon->position().x;
        runner.Step();   // the creation step
        EXPECT_NEAR(menu->PlayButton->gameObject().position().x, play + c.playShift, 1e-5);
        EXPECT_NEAR(menu->Icon->position().x, icon + c.iconShift, 1e-5);
        EXPECT_NEAR(menu->RankButton->gameObject().position().x, rank + c.rankShift, 1e-5);
        menu->Dispose();
        runner.Step();
    }
    // Statics outlive the menus, so the last case's wide screen would otherwise carry over into
    // later code.
    ScreenAdaptation::ResetStatics();
}

TEST_F(MenuPageTest, EveryVisitMakesANewMenuThatInitialisesAgain) {
    StartGame();
    // Holds the first menu weakly, to prove that going to the map destroyed it and that the page
    // shown later is a new one.
    platform::ObjectRef first = control->CurGameView.Object();
    OpenMap();
    control->BackChangePage("menu");
    Settle(0.7);
    MenuPage* again = Current<MenuPage>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(first);
    EXPECT_TRUE(again->init);
    Tap(again->PlayButton->gameObject());
    Settle(0.7);
    EXPECT_NE(Current<LevelPage>(), nullptr);
}

}  // namespace

namespace {

TEST_F(MenuPageTest, PlayButtonGlowPulsesWhileTheMenuIdles) {
    StartGame();
    MenuPage* menu = Current<MenuPage>();
    platform::GameObject& glow = menu->Play_Anim->gameObject();
    // The starting values lie outside the expected scales, so the first sample replaces both.
    float lo = 10, hi = 0;
    for (int i = 0; i < 180; ++i) {
        runner.Step();
        lo = std::min(lo, glow.localScale().x);
        hi = std::max(hi, glow.localScale().x);
    }
    EXPECT_GT(hi - lo, 0.1f);
}

}  // namespace
