// The dialog windows: pop-in, dead buttons while they pop in, count-ups,
// and the reply each gives its opener.
#include <string>
#include <vector>

#include "flow/SoundManage.h"
#include "ui/GameButton.h"
#include "ui/GameOver.h"
#include "ui/GameScoreScript.h"
#include "ui/LevelCompleted.h"
#include "ui/PageInterface.h"
#include "ui/Pausewins.h"
#include "ui/QuitWins.h"
#include "ui/Popup.h"
#include "ui/RankWins.h"
#include "ui/SetWins.h"
#include "ui/VolumeSlider.h"
#include "flow/PlayerAids.h"
#include "platform/Render.h"
#include "ui/AimGuideSwitch.h"
#include "UiFixture.h"

namespace {

// An opener that records every reply.
class TestPage : public PageInterface {
    // Ties each handler name to its method, so that a reply sent by name reaches the recorder.
    BROADSIDE_HANDLERS(TestPage, PageInterface,
        Handler("PauseWinCloseHandle", &TestPage::PauseWinCloseHandle),
        Handler("OverWinsCloseHandle", &TestPage::OverWinsCloseHandle),
        Handler("CompletedCloseHandle", &TestPage::CompletedCloseHandle),
        Handler("CloseSet", &TestPage::CloseSet));
public:
    // Replies in order of arrival, written as "window:type", so a test can compare the whole
    // sequence and notice an extra one.
    std::vector<std::string> replies;
    platform::Ref<SoundManage> sound;
    // What PlayingLevelId reports, counted from zero; it stays -1 in tests that don't concern a
    // particular level.
    int levelId = -1;
    void PauseWinCloseHandle(const std::string& t) { replies.push_back("pause:" + t); }
    void OverWinsCloseHandle(const std::string& t) { replies.push_back("over:" + t); }
    void CompletedCloseHandle(const std::string& t) { replies.push_back("completed:" + t); }
    void CloseSet() { replies.push_back("closeset"); }
    SoundManage* PageSound() const override { return sound.Get(); }
    int PlayingLevelId() const override { return levelId; }
};

class WindowsTest : public UiFixture {
protected:
    // The base must run first, because it resets the shared data and registers the templates that
    // Open uses. The sound player gets an object of its own, and the page keeps a reference to it.
    void SetUp() override {
        UiFixture::SetUp();
        page = scene().Create("page").AddComponent<TestPage>();
        page->sound = scene().Create("sound").AddComponent<SoundManage>()->SelfRef<SoundManage>();
    }
    // Builds a window as a child of the page and sets the page as its opener, so replies land in
    // TestPage. It doesn't call init: the caller does, after setting anything init needs, such as
    // Stars.
    template <class W>
    W& Open(const char* templ) {
        platform::GameObject& o = engine().templates().Instantiate(templ, &page->gameObject());
        W* w = o.GetComponent<W>();
        w->Game = page->SelfRef<PageInterface>();
        return *w;
    }
    int Clicks() const {
        int n = 0;
        // The cast is there because this method is const while runner's audio is reached through a
        // non-const call; the list is only read.
        for (auto& p : const_cast<WindowsTest*>(this)->runner.audio().plays) n += p.clip == "sound_1";
        return n;
    }
    // The values a display passes through while the runner runs.
    std::vector<int> Record(GameScoreScript& d, double seconds) {
        // Starts with the value shown now, so seen[0] is the starting value and seen[1] the first
        // change. Repeats from frame to frame are dropped, which leaves the counting steps
        // whatever the frame rate.
        std::vector<int> seen{d.crrrentScore};
        const double end = engine().Now() + seconds;
        while (engine().Now() < end) {
            runner.Step();
            if (d.crrrentScore != seen.back()) seen.push_back(d.crrrentScore);
        }
        return seen;
    }
    TestPage* page = nullptr;
};

TEST_F(WindowsTest, PauseWindowPopsInThenRepliesWithItsButtonsType) {
    for (std::string type : {"Resume", "Menu"}) {
        page->replies.clear();
        Pausewins& w = Open<Pausewins>("Pausewins");
        w.init();
        // The window begins at no size and grows, so it must not show at full size before the
        // first frame.
        EXPECT_FLOAT_EQ(w.gameObject().localScale().x, 0);
        GameButton& button = type == "Resume" ? *w.Resume : *w.Menu;
        runner.RunFor(0.3);
        // Nearly full size, but the buttons are still dead.
        EXPECT_GT(w.gameObject().localScale().x, 0.8f);
        Tap(button.gameObject());
        EXPECT_EQ(Clicks(), 0);
        runner.RunFor(0.2);
        EXPECT_FLOAT_EQ(w.gameObject().localScale().x, 1);
        Tap(button.gameObject());
        Tap(button.gameObject());   // a second press of a closing window
        EXPECT_EQ(Clicks(), 1);
        // The click sounds at once, but the reply waits until the pop-out has ended.
        EXPECT_TRUE(page->replies.empty());
        runner.RunFor(0.45);
        EXPECT_EQ(page->replies, (std::vector<std::string>{"pause:" + type}));
        EXPECT_FLOAT_EQ(w.gameObject().localScale().x, 0);
        w.Dispose();
        runner.Step();
        // Clicks counts from the start of the recording, so the second pass needs an empty list.
        runner.audio().plays.clear();
    }
}

// The arrows move the focus to the button that lies that way on screen
// (or leave it where it is), never along the list to one the other way.
TEST_F(WindowsTest, ArrowsMoveTheFocusByDirection) {
    Pausewins& w = Open<Pausewins>("Pausewins");
    w.init();
    runner.RunFor(0.5);
    const std::vector<platform::GameObject*> buttons = {&w.Resume->gameObject(), &w.Restart->gameObject(),
                                                        &w.Menu->gameObject()};
    struct Way {
        Command what;
        float dx, dy;
    };
    const Way ways[] = {{Command::Right, 1, 0}, {Command::Left, -1, 0}, {Command::Up, 0, 1}, {Command::Down, 0, -1}};
    int moves = 0;
    for (size_t start = 0; start < buttons.size(); ++start)
        for (const Way& way : ways) {
            // Focus `start` by walking from the first along Down/Up/Left/Right until it is reached.
            w.init();
            runner.RunFor(0.5);
            for (int guard = 0; guard < 8 && w.Focused() != buttons[start]; ++guard)
                w.OnCommand({ways[guard % 4].what});
            if (w.Focused() != buttons[start]) continue;   // not reachable this way: the other cases cover it
            const platform::Vec3 from = buttons[start]->position();
            w.OnCommand({way.what});
            const platform::GameObject* to = w.Focused();
            ASSERT_NE(to, nullptr);
            if (to == buttons[start]) {
                for (platform::GameObject* b : buttons) {
                    const platform::Vec3 p = b->position();
                    EXPECT_LE((p.x - from.x) * way.dx + (p.y - from.y) * way.dy, 0.05f)
                        << "a button lay that way but the focus stayed";
                }
                continue;
            }
            ++moves;
            const platform::Vec3 p = to->position();
            EXPECT_GT((p.x - from.x) * way.dx + (p.y - from.y) * way.dy, 0.05f)
                << "from button " << start << " the focus went the other way";
        }
    EXPECT_GE(moves, 4);
    // Right from Resume (the top) never lands on Restart, down on the left.
    w.init();
    runner.RunFor(0.5);
    ASSERT_EQ(w.Focused(), buttons[0]);
    w.OnCommand({Command::Right});
    EXPECT_NE(w.Focused(), buttons[1]);
}

// Esc by mistake and then Enter keeps the game: the quit window focuses Stay.
TEST_F(WindowsTest, TheQuitWindowFocusesStayFirst) {
    QuitWins& w = Open<QuitWins>("QuitWins");
    w.init();
    runner.RunFor(0.5);
    ASSERT_NE(w.No.Get(), nullptr);
    EXPECT_EQ(w.Focused(), &w.No->gameObject());
}

TEST_F(WindowsTest, WindowBodySwallowsTouchesMeantForThePageBelow) {
    // A page-wide touch area under the window.
    platform::GameObject& under = scene().Create("under", &page->gameObject());
    // Covers the 800 x 480 design area at 100 units to one scene unit, so a press that the window
    // doesn't take lands here.
    under.AddComponent<platform::Collider2D>()->size = {8, 4.8f, 0};
    GameButton* underButton = under.AddComponent<GameButton>();
    int presses = 0;
    struct Count : platform::Component {
        int* n = nullptr;
        void Hit() { ++*n; }
    };
    auto* counter = scene().Create("counter").AddComponent<Count>();
    // Points at a local variable, so the counter may be hit only while this test body is running.
    counter->n = &presses;
    underButton->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(counter, &Count::Hit));
    Pausewins& w = Open<Pausewins>("Pausewins");
    w.init();
    runner.RunFor(0.5);
    Tap(w.gameObject().position() + platform::Vec3{1.5f, 1.2f, 0});   // on the backdrop, off the buttons
    EXPECT_EQ(presses, 0);
    Tap(platform::Vec3{-3.8f, 2.2f, 0});                               // beside the window
    // The press beside the window proves that the area below does work, so the zero above comes
    // from the window body.
    EXPECT_EQ(presses, 1);
}

TEST_F(WindowsTest, WindowStaysCentredOnACroppedScreen) {
    ScreenAdaptation::clip_width = 0.4f;
    Pausewins& w = Open<Pausewins>("Pausewins");
    w.init();
    EXPECT_NEAR(w.gameObject().position().x, -0.4f, 1e-5);
}

TEST_F(WindowsTest, GameOverWithNoHighScoreEnablesBackAfterDelayAndOneTick) {
    GameOver& w = Open<GameOver>("GameOver");
    w.init();
    runner.RunFor(1.0);   // 0.4 pop-in + 0.5 delay, first tick not yet
    EXPECT_FALSE(w.Back->TouchEnabled());
    // The wait now totals 1.15 s, which takes in the first tick after the 0.9 s of pop-in and
    // delay. With a score of 0 there is nothing to count, and that one tick enables the button.
    runner.RunFor(0.15);
    EXPECT_TRUE(w.Back->TouchEnabled());
    EXPECT_EQ(w.ScoreNum->crrrentScore, 0);
    Tap(w.Back->gameObject());
    runner.RunFor(0.5);
    EXPECT_EQ(page->replies, (std::vector<std::string>{"over:Back"}));
}

TEST_F(WindowsTest, LevelCompleteCountsUpInStepsByScore) {
    struct Case {
        int score;
        int step;
    };
    // The step changes just above 150. A score of 149 climbs 5, 10 ... 145 and then 149; 151
    // climbs 30, 60 ... 150 and then 151. The last step is cut short so that the display ends on
    // the exact score.
    for (Case c : {Case{149, 5}, Case{150, 5}, Case{151, 30}}) {
        page->replies.clear();
        LevelCompleted& w = Open<LevelCompleted>("LevelCompleted");
        w.init(c.score, c.score + 1000);
        // Recording has to begin before the first count step, or seen[1] would hold a later value.
        runner.RunFor(0.4);
        std::vector<int> seen = Record(*w.levelscore, 2.5);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[1], c.step) << "score " << c.score;
        EXPECT_EQ(seen.back(), c.score);
        EXPECT_EQ(w.levelbest->crrrentScore, c.score + 1000);
        ASSERT_TRUE(w.Next->TouchEnabled());
        Tap(w.Next->gameObject());
        runner.RunFor(0.5);
        EXPECT_EQ(page->replies, (std::vector<std::string>{"completed:next"}));
        w.Dispose();
        runner.Step();
    }
}

TEST_F(WindowsTest, LevelCompleteAsksForAPopupFromTheSixthLevelOn) {
    // Meets the popup's other conditions, so that the level index alone decides the outcome.
    GameData::Platform = GameConfig::IPHONE;
    GameData::logTime = 10;
    GameData::tuijian_Rate = 10;
    GameData::RateAppId = "rate.me";
    GameData::tujian_appId = "other.game";
    GameData::tujian_icon = "other";
    // Indexes count from zero: 4 is the fifth level and 5 the sixth.
    for (int id : {4, 5}) {
        page->levelId = id;
        LevelCompleted& w = Open<LevelCompleted>("LevelCompleted");
        w.init(10, 10);
        runner.RunFor(2);
        EXPECT_EQ(static_cast<bool>(page->PopupObj), id >= 5) << "level index " << id;
        // The popup is held by the page, not by the window, so disposing the window isn't enough.
        // Clearing the reference starts the next pass without one.
        if (page->PopupObj) page->PopupObj->Dispose();
        page->PopupObj = nullptr;
        w.Dispose();
        runner.Step();
    }
}

TEST_F(WindowsTest, SettingsSoundToggledTwiceEndsAsItBegan) {
    SetWins& w = Open<SetWins>("SetWins");
    w.init();
    EXPECT_TRUE(w.SoundOk->activeSelf());
    runner.RunFor(0.5);
    Tap(w.SoundSelect->gameObject());
    EXPECT_FALSE(GameData::sound);
    EXPECT_FALSE(w.SoundOk->activeSelf());
    EXPECT_TRUE(page->sound->muted());
    Tap(w.SoundSelect->gameObject());
    EXPECT_TRUE(GameData::sound);
    EXPECT_TRUE(w.SoundOk->activeSelf());
    EXPECT_FALSE(page->sound->muted());
    // Each click sounds before the switch flips: the second one on the muted player.
    ASSERT_EQ(runner.audio().plays.size(), 2u);
    EXPECT_EQ(runner.audio().playMuted, (std::vector<bool>{false, true}));
    EXPECT_TRUE(page->replies.empty());   // the sound button never closes the window
    // A volume slider greys out while its switch is off, knob and fill too.
    auto sliderAlphas = [&] {
        std::vector<float> a;
        platform::GameObject& track = w.SoundVolume->gameObject();
        a.push_back(track.GetComponent<platform::SpriteRenderer>()->color.a);
        for (platform::GameObject* child : track.children())
            if (auto* r = child->GetComponent<platform::SpriteRenderer>()) a.push_back(r->color.a);
        return a;
    };
    for (float alpha : sliderAlphas()) EXPECT_FLOAT_EQ(alpha, 1);
    Tap(w.SoundSelect->gameObject());
    for (float alpha : sliderAlphas()) EXPECT_LT(alpha, 0.8f);
    Tap(w.SoundSelect->gameObject());
    for (float alpha : sliderAlphas()) EXPECT_FLOAT_EQ(alpha, 1);
    Tap(w.Close->gameObject());
    runner.RunFor(0.5);
    EXPECT_EQ(page->replies, (std::vector<std::string>{"closeset"}));
}

TEST_F(WindowsTest, AgainButtonsReplyWithTheirOwnTypes) {
    // Pause "Restart", game over "Retry", level complete "replay": each is
    // dead during the pop-in and closes its window with its own reply.
    {
        Pausewins& w = Open<Pausewins>("Pausewins");
        w.init();
        // This press falls in the pop-in. The wait that follows shows it is dropped, not kept for
        // later.
        Tap(w.Restart->gameObject());
        runner.RunFor(0.5);
        EXPECT_TRUE(page->replies.empty());
        Tap(w.Restart->gameObject());
        runner.RunFor(0.5);
        w.Dispose();
    }
    {
        GameOver& w = Open<GameOver>("GameOver");
        w.init();
        // Longer than for the pause window: the pop-in, the delay and the first tick must pass
        // before the button answers.
        runner.RunFor(1.5);
        Tap(w.Retry->gameObject());
        runner.RunFor(0.5);
        w.Dispose();
    }
    {
        LevelCompleted& w = Open<LevelCompleted>("LevelCompleted");
        // Set before init, which starts the sequence that grows the stars in.
        w.Stars = 2;
        w.init(300, 300);
        runner.RunFor(2.5);
        // Two of the three stars have grown in.
        EXPECT_NEAR(w.StarLit[0]->localScale().x, 1, 1e-3);
        EXPECT_NEAR(w.StarLit[1]->localScale().x, 1, 1e-3);
        EXPECT_NEAR(w.StarLit[2]->localScale().x, 0, 1e-3);
        Tap(w.Replay->gameObject());
        runner.RunFor(0.5);
        w.Dispose();
    }
    // The three windows share one page, so the list also shows that each replied exactly once.
    EXPECT_EQ(page->replies, (std::vector<std::string>{"pause:Restart", "over:Retry", "completed:replay"}));
}

// Best Voyages with no run logged says so in words instead of a row of
// dashes; with runs, the rows are set and the words are not shown.
TEST_F(WindowsTest, BestVoyagesSaysWhenNoVoyageIsLogged) {
    auto glyphs = [](const RankWins& w) {
        int n = 0;
        for (const platform::GameObject* c : w.gameObject().children()) n += c->name() == "Glyph";
        return n;
    };
    RankWins& empty = Open<RankWins>("RankWins");
    empty.SetList("0|");
    empty.init();
    EXPECT_NE(empty.gameObject().FindChild("Empty"), nullptr);
    EXPECT_EQ(glyphs(empty), 1) << "only the high score's 0";
    empty.Dispose();
    RankWins& full = Open<RankWins>("RankWins");
    full.SetList("6052|6052,1,2027-01-02;900,2,2027-01-03");
    full.init();
    EXPECT_EQ(full.gameObject().FindChild("Empty"), nullptr);
    // The high score, then each row's rank, points, level (its number here:
    // no controller names the levels) and date.
    EXPECT_EQ(glyphs(full), 4 + (1 + 4 + 1 + 10) + (1 + 3 + 1 + 10));
    full.Dispose();
}

TEST_F(WindowsTest, SettingsAimGuideSwitchCyclesAndStoresItsSetting) {
    SetWins& w = Open<SetWins>("SetWins");
    w.init();
    AimGuideSwitch* aim = w.AimGuide.Get();
    ASSERT_NE(aim, nullptr);
    // The button picture is one strip of three cells, so the left edge of the shown cell, 0, 1/3
    // or 2/3, tells which setting is displayed.
    auto cell = [&] { return aim->Button->gameObject().GetComponent<platform::SpriteRenderer>()->uv.u; };
    Tap(aim->Button->gameObject());   // during the pop-in: nothing
    EXPECT_EQ(PlayerAids::aimGuide(), PlayerAids::AimGuide::EarlyStages);
    runner.RunFor(0.5);
    // The cycle starts from EarlyStages, the value before any press, so the third press wraps
    // round to it. Each press must change the setting, the saved value and the picture at once.
    for (auto [setting, u] : {std::pair{PlayerAids::AimGuide::Always, 1.0f / 3}, {PlayerAids::AimGuide::Never, 2.0f / 3},
                              {PlayerAids::AimGuide::EarlyStages, 0.0f}}) {
        Tap(aim->Button->gameObject());
        EXPECT_EQ(PlayerAids::aimGuide(), setting);
        EXPECT_EQ(runner.engine().prefs().GetInt(PlayerAids::kAimGuideKey), static_cast<int>(setting));
        EXPECT_NEAR(cell(), u, 1e-6);
    }
    EXPECT_TRUE(page->replies.empty());
    w.Dispose();
}

// --- Popup

class PopupTest : public WindowsTest {
protected:
    // Conditions under which both popups appear. The tests then change one at a time to see it
    // refuse. The fixture's TearDown resets GameData, so the values don't reach other tests.
    void SetUp() override {
        WindowsTest::SetUp();
        GameData::Platform = GameConfig::IPHONE;
        GameData::logTime = 10;
        GameData::tuijian_Rate = 10;
        GameData::RateAppId = "rate.me";
        GameData::tujian_appId = "other.game";
        GameData::tujian_icon = "other";
    }
    // Presses the popup's button row reporting `name`.
    void Answer(const std::string& name) {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(page->PopupObj);
        runner.RunFor(0.5);   // popped in
        // The two button row types are tried separately, and other rows match neither. A name that
        // no row has presses nothing, so the caller's later expectations must catch it.
        for (auto& r : page->PopupObj->Rows()) {
            if (auto* b = dynamic_cast<wincenterbutton*>(r.Get()); b && b->Name() == name) Tap(b->ButtonBG->gameObject());
            if (auto* b = dynamic_cast<winButtomButton*>(r.Get()); b && b->Name() == name) Tap(b->ButtonBG->gameObject());
        }
        // Lets the pop-out end and the answer be handled. After "nolike" the page's popup is then
        // already the thanks note.
        runner.RunFor(0.5);
    }
};

TEST_F(PopupTest, RowsStackAndLiftByOneUnit) {
    page->ShowPopUpRate(true);
    ASSERT_TRUE(page->PopupObj);
    EXPECT_FLOAT_EQ(page->PopupObj->StackHeight(), 192);
    EXPECT_EQ(page->PopupObj->Rows().size(), 5u);
    runner.RunFor(0.5);
    // The first row's top sits one unit above the page's point, shifted by -1.1.
    EXPECT_NEAR(page->PopupObj->Rows()[0]->gameObject().position().y, 1, 1e-5);
    EXPECT_NEAR(page->PopupObj->Rows()[0]->gameObject().position().x, -1.1f, 1e-5);
    page->PopupObj->Dispose();
    page->PopupObj = nullptr;
    page->showTuijianApp(true);
    ASSERT_TRUE(page->PopupObj);
    EXPECT_FLOAT_EQ(page->PopupObj->StackHeight(), 197);
    page->PopupObj->Dispose();
    page->PopupObj = nullptr;
    page->ShowThanksPop();
    ASSERT_TRUE(page->PopupObj);
    // Every row of the three popups found its picture.
    EXPECT_FALSE(runner.log().Contains("row has no picture"));
}

// The thanks note's three rows (122 units) sit on the short backdrop,
// centred on them, not in the top of the tall one; the tall stacks keep it.
TEST_F(PopupTest, ShortStackGetsAShortBackdropRoundItsRows) {
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* texture;
    };
    const Case cases[] = {{"thanks", [&] { page->ShowThanksPop(); }, "popup_bg_short"},
                          {"rate", [&] { page->ShowPopUpRate(true); }, "popup_bg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(page->PopupObj);
        runner.RunFor(0.5);
        const platform::GameObject& o = page->PopupObj->gameObject();
        const auto* r = o.GetComponent<platform::SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->texture, c.texture);
        // Rows from the first row's top down the stack's height (scene units).
        const float top = page->PopupObj->Rows()[0]->gameObject().position().y;
        const float rowsMiddle = top - page->PopupObj->StackHeight() / 200;
        const float backdropMiddle = o.position().y + (r->pivot.y - 0.5f) * r->size.y * o.lossyScale().y;
        if (std::string(c.texture) == "popup_bg_short") {
            EXPECT_NEAR(backdropMiddle, rowsMiddle, 0.01f);
            EXPECT_GT(r->size.y * 100, page->PopupObj->StackHeight() + 50) << "room for the frame round the rows";
        }
        page->PopupObj->Dispose();
        page->PopupObj = nullptr;
    }
}

TEST_F(PopupTest, LaunchCountAndChanceGateUnforcedRequests) {
    // One launch is too few for either popup. Four are enough for the rating request but not for
    // the app suggestion, so the two have different thresholds.
    GameData::logTime = 1;
    page->ShowPopUpRate(false);
    page->showTuijianApp(false);
    EXPECT_FALSE(page->PopupObj);
    GameData::logTime = 4;
    page->showTuijianApp(false);
    EXPECT_FALSE(page->PopupObj);
    page->ShowPopUpRate(false);
    EXPECT_TRUE(page->PopupObj);
    page->PopupObj->Dispose();
    page->PopupObj = nullptr;
    GameData::logTime = 10;
    // Enough launches again, but a chance of 0 refuses both.
    GameData::tuijian_Rate = 0;
    page->ShowPopUpRate(false);
    page->showTuijianApp(false);
    EXPECT_FALSE(page->PopupObj);
    GameData::Platform = GameConfig::ANDROID;
    // Even a forced request is refused on this platform.
    page->ShowPopUpRate(true);
    EXPECT_FALSE(page->PopupObj);
}

TEST_F(PopupTest, NoLikeIsRememberedAndThanked) {
    page->ShowPopUpRate(true);
    Answer("nolike");
    EXPECT_EQ(GameData::Rated, 1);
    // Kept in the saved preferences as well as in memory, so the answer outlasts the session.
    EXPECT_EQ(runner.prefs().GetInt("Rated"), 1);
    ASSERT_TRUE(page->PopupObj);   // the thanks note
    EXPECT_EQ(page->PopupObj->Rows().size(), 3u);
    Answer("close");
    EXPECT_FALSE(page->PopupObj);
    // Forcing doesn't override an answer already given.
    page->ShowPopUpRate(true);
    EXPECT_FALSE(page->PopupObj);
}

// Unlike the dialog windows, the popup's buttons answer during the pop-in;
// once one has started the pop-out, a second one does not report.
TEST_F(PopupTest, ButtonsAnswerDuringThePopInAndOnlyTheFirstCounts) {
    page->ShowPopUpRate(true);
    ASSERT_TRUE(page->PopupObj);
    runner.RunFor(0.15);   // still popping in
    // Both buttons are found before the first press, since the second must be pressed while the
    // popup is closing. A centre button not named "like" is taken as the other one.
    GameButton* like = nullptr;
    GameButton* nolike = nullptr;
    for (auto& r : page->PopupObj->Rows())
        if (auto* b = dynamic_cast<wincenterbutton*>(r.Get())) (b->Name() == "like" ? like : nolike) = b->ButtonBG.Get();
    ASSERT_TRUE(like && nolike);
    EXPECT_TRUE(like->TouchEnabled());
    Tap(like->gameObject());
    EXPECT_FALSE(nolike->TouchEnabled()) << "the pop-out has started";
    Tap(nolike->gameObject());
    runner.RunFor(0.6);
    EXPECT_EQ(GameData::Rated, 1);
    EXPECT_FALSE(page->PopupObj) << "\"like\" brings no thanks note";
}

TEST_F(PopupTest, ViewRetiresOnlyThatApp) {
    page->showTuijianApp(true);
    Answer("view");
    // The key is the app's id followed by "_tui", so each app is remembered separately. Another id
    // has no such entry, and its popup still appears.
    EXPECT_EQ(runner.prefs().GetInt("other.game_tui"), 1);
    page->showTuijianApp(true);
    EXPECT_FALSE(page->PopupObj);
    GameData::tujian_appId = "third.game";
    page->showTuijianApp(true);
    EXPECT_TRUE(page->PopupObj);
}

TEST_F(PopupTest, IconNameCannotLeaveTheIconFolder) {
    GameData::ServerHost = "https://host/";
    GameData::tujian_icon = "../admin?x=1";
    // The slash, question mark and equals sign are escaped while the dots stay, so the name
    // remains one path segment. A plain "../" would step out of the folder, and a plain "?" would
    // start a query.
    EXPECT_EQ(winImageload::IconUrl(), "https://host/images/icon/..%2Fadmin%3Fx%3D1.png");
    page->showTuijianApp(true);
    runner.RunFor(0.2);
    EXPECT_TRUE(runner.log().Contains("error :"));   // no downloader in this run: logged, popup usable
    Answer("close");
    EXPECT_FALSE(page->PopupObj);
}

}  // namespace

namespace {

// The host's leaderboard list: the best score, then runs; a part that is not
// a run (missing field, words, a long date) is left out, the rest shown.
TEST_F(UiFixture, LeaderboardListKeepsTheRunsItCanRead) {
    auto* w = scene().Create("RankWins").AddComponent<RankWins>();
    w->SetList("9000|9000,14,2026-12-31;;8000,x,2026-12-30;7000,12;6000,11,2026-12-29-and-more;5000,10,2026-12-28;");
    EXPECT_EQ(w->best, 9000);
    ASSERT_EQ(w->rows.size(), 2u);
    EXPECT_EQ(w->rows[0].points, 9000);
    EXPECT_EQ(w->rows[0].level, 14);
    EXPECT_EQ(w->rows[0].date, "2026-12-31");
    EXPECT_EQ(w->rows[1].points, 5000);
    EXPECT_EQ(w->rows[1].date, "2026-12-28");

    w->SetList("no score");
    EXPECT_EQ(w->best, 0);
    EXPECT_TRUE(w->rows.empty());
}

}  // namespace
