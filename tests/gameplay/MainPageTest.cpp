// The gameplay page: score and best, pop-up placement, touch routing, pause.
#include "gameplay/MainPage.h"

#include "GameplayFixture.h"
#include "gameplay/GameplayTemplates.h"
#include "foundation/ScreenAdaptation.h"
#include "gameplay/MouseEvent.h"
#include "ui/GameButton.h"
#include "ui/GameScoreScript.h"
#include "ui/BgBg.h"
#include "ui/UiTemplates.h"
#include "ui/WindowsBase.h"

using gameplay_test::Play;

TEST(MainPageScore, CountUpStep) {
    EXPECT_EQ(MainPage::AddNumFor(149), 5);
    EXPECT_EQ(MainPage::AddNumFor(300), 10);
    EXPECT_EQ(MainPage::AddNumFor(150), 5);
    EXPECT_EQ(MainPage::AddNumFor(3000), 100);
}

TEST(MainPageScore, FirstPlayFollowsTheScoreWithoutABadge) {
    Play p;
    ASSERT_TRUE(p.Load());
    int badges = 0;
    p.page->onNewRecord = [&] { ++badges; };
    p.page->SetScore(100);
    p.page->SetScore(250);
    EXPECT_EQ(p.page->highscore(), 250);
    EXPECT_TRUE(p.page->newRecord);
    EXPECT_EQ(badges, 0);
}

TEST(MainPageScore, BeatingASavedBestShowsTheBadgeOncePerPlay) {
    platform::HeadlessRunner run;
    MainPage& page = MainPage::Create(run.engine(), "1-1", [](std::string_view) { return gameplay_test::StraightMap(); });
    page.savedScoreOf = [](int) { return 500; };
    page.highscore(500);
    int badges = 0;
    page.onNewRecord = [&] { ++badges; };
    page.SetScore(400);
    EXPECT_EQ(badges, 0);
    page.SetScore(600);
    page.SetScore(900);
    EXPECT_EQ(badges, 1);
    EXPECT_EQ(page.highscore(), 900);
    run.RunFor(2);  // the badge grows, shrinks and goes
    EXPECT_EQ(run.engine().scene().Find("MainPage/NewRecord"), nullptr);
}

TEST(MainPagePopups, TextPopUpStaysInsideTheScreen) {
    Play p;
    ASSERT_TRUE(p.Load());
    p.page->ShowPoints(30, 200, 72, "Combo", 2, 0);
    p.page->ShowPoints(790, 200, 72, "Combo", 2, 0);
    p.page->ShowPoints(790, 200, 10, "", -1, 0);
    ASSERT_EQ(p.pops.size(), 3u);
    EXPECT_FLOAT_EQ(p.pops[0].textX, 100);
    EXPECT_FLOAT_EQ(p.pops[1].textX, 700);
    EXPECT_GE(p.pops[0].textY, 210);
    EXPECT_LE(p.pops[0].textY, 219);
    EXPECT_FALSE(p.pops[2].textShown);
}

TEST(MainPageTouch, EngineTouchesReachTheCannonOnlyWhileEnabled) {
    Play p;
    // During loading the surface is disabled: touches do nothing.
    p.page->TouchDesign(MainPage::Touch::Down, 500, 300);
    p.run.Step();
    EXPECT_FALSE(p.page->MouseDown);
    p.page->TouchDesign(MainPage::Touch::Up, 500, 300);
    p.run.Step();
    p.LoadStill();
    p.Ticks(1);
    p.page->TouchDesign(MainPage::Touch::Down, 500, 300);
    p.run.Step();
    EXPECT_TRUE(p.page->MouseDown);
    p.page->TouchDesign(MainPage::Touch::Drag, 500, 400);
    p.run.Step();
    EXPECT_NEAR(p.Cannon().rotation(), 90, 0.5);
    p.page->TouchDesign(MainPage::Touch::Up, 400, 100);
    p.run.Step();
    EXPECT_TRUE(p.Cannon().Out);
    EXPECT_NEAR(p.Cannon().angle, 0, 0.5);
}

TEST(MainPagePause, PauseStopsTicksAndTouches) {
    Play p;
    p.LoadStill();
    p.page->Pause();
    const long ticks = p.L().ticks;
    p.run.RunFor(1);
    EXPECT_EQ(p.L().ticks, ticks);
    p.page->TouchDesign(MainPage::Touch::Down, 500, 300);
    p.run.Step();
    EXPECT_FALSE(p.page->MouseDown);
    p.page->TouchDesign(MainPage::Touch::Up, 500, 300);
    p.run.Step();
    p.page->UnPause();
    p.run.RunFor(0.2);
    EXPECT_GT(p.L().ticks, ticks);
}

TEST(MainPageTicks, TheLevelTicksAtMost30TimesASecond) {
    Play p;
    ASSERT_TRUE(p.Load());
    const long ticks = p.L().ticks;
    p.run.RunFor(1.0);
    EXPECT_GE(p.L().ticks - ticks, 29);
    EXPECT_LE(p.L().ticks - ticks, 31);
}

TEST(MainPageEnd, DestroyingThePageEndsEverythingQuietly) {
    Play p;
    p.LoadStill();
    p.C().StageBalls({{0, 400}, {1, 364}});
    p.FireUp(0);
    p.Ticks(2);
    p.run.engine().scene().Destroy(&p.page->gameObject());
    p.run.RunFor(0.5);
    EXPECT_EQ(p.run.engine().scene().Find("MainPage"), nullptr);
}

namespace {
// Plays 1-1 on its real map for 40 s with a fixed rhythm of shots and returns
// what the player would see: points, balls and their places.
std::string PlayScripted(uint64_t seed) {
    platform::HeadlessRunner run(seed);
    MainPage& page = MainPage::Create(run.engine(), "1-1");
    std::string trace;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        if (frame > 400 && frame % 45 == 0) {
            const float x = 100.0f + static_cast<float>((frame * 37) % 600);
            page.TouchDesign(MainPage::Touch::Down, x, 200);
            page.TouchDesign(MainPage::Touch::Up, x, 200);
        }
        run.Step();
    }
    trace += std::to_string(page.level->levelPoints) + ";" + std::to_string(page.level->ticks) + ";";
    for (const auto& line : page.level->ballLines)
        for (int i = 0; i < line->BallCount(); ++i)
            trace += std::to_string(line->BallAt(i)->ballColor()) + "@" + std::to_string(line->BallAt(i)->waypoint) + ",";
    return trace;
}
}  // namespace

TEST(MainPageReplay, SameSeedAndTouchesReplayTheSameGame) {
    const std::string a = PlayScripted(42);
    EXPECT_EQ(a, PlayScripted(42));
    EXPECT_NE(a, PlayScripted(43));
}

TEST(MainPagePopups, WithTheInterfaceTemplatesThePopUpsAppearAndGo) {
    platform::HeadlessRunner run;
    RegisterGameplayTemplates(run.engine());
    RegisterUiTemplates(run.engine());
    MainPage& page = MainPage::Create(run.engine(), "1-1", [](std::string_view) { return gameplay_test::StraightMap(); });
    ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5));
    page.ShowPoints(300, 200, 72, "Combo", 2, 0);
    run.Step();
    EXPECT_NE(page.gameObject().FindChild("PopScore_style2"), nullptr);
    EXPECT_NE(page.gameObject().FindChild("PopScore_style"), nullptr);
    run.RunFor(3);
    EXPECT_EQ(page.gameObject().FindChild("PopScore_style2"), nullptr);
    EXPECT_EQ(page.gameObject().FindChild("PopScore_style"), nullptr);
}

TEST(MainPageWindows, PauseButtonPausesUntilResumeAndCannotBePressedTwice) {
    Play p;
    p.LoadStill();
    p.page->TouchDesign(MainPage::Touch::Down, 770, 25);
    p.page->TouchDesign(MainPage::Touch::Up, 770, 25);
    p.run.Step();
    ASSERT_NE(p.page->PausewinsObj.Get(), nullptr);
    EXPECT_TRUE(p.page->isPaused);
    EXPECT_FALSE(p.page->PauseMc->TouchEnabled());
    p.run.RunFor(1);   // the window pops in
    const long ticks = p.L().ticks;

    // The page below hears nothing while the window is open.
    for (auto [x, y] : {std::pair{150.0f, 300.0f}, std::pair{560.0f, 150.0f}}) {
        p.page->TouchDesign(MainPage::Touch::Down, x, y);
        p.page->TouchDesign(MainPage::Touch::Up, x, y);
    }
    p.page->TouchDesign(MainPage::Touch::Down, 770, 25);
    p.page->TouchDesign(MainPage::Touch::Up, 770, 25);
    p.run.RunFor(0.5);
    EXPECT_FALSE(p.page->MouseDown);
    EXPECT_EQ(p.L().ticks, ticks);
    EXPECT_NE(p.page->gameObject().FindChild("Pausewins"), nullptr);

    // Resume: the window closes and play goes on.
    p.page->TouchDesign(MainPage::Touch::Down, 400, 250);
    p.page->TouchDesign(MainPage::Touch::Up, 400, 250);
    p.run.RunFor(1);
    EXPECT_EQ(p.page->PausewinsObj.Get(), nullptr);
    EXPECT_FALSE(p.page->isPaused);
    EXPECT_TRUE(p.page->PauseMc->TouchEnabled());
    EXPECT_GT(p.L().ticks, ticks);
}

TEST(MainPageWindows, LeavingTheGameMidLevelOpensThePauseWindowThatStaysOnReturn) {
    Play p;
    p.LoadStill();
    const int sounds = static_cast<int>(p.run.audio().plays.size());
    p.run.engine().SetApplicationPaused(true);
    p.run.Step();
    ASSERT_NE(p.page->PausewinsObj.Get(), nullptr);
    EXPECT_TRUE(p.page->isPaused);
    EXPECT_FALSE(p.page->PauseMc->TouchEnabled());
    EXPECT_EQ(static_cast<int>(p.run.audio().plays.size()), sounds);   // no button click in the background
    // Back in the game: still paused, one window, until the player resumes.
    p.run.engine().SetApplicationPaused(false);
    p.run.engine().SetApplicationPaused(true);
    p.run.RunFor(1);
    int windows = 0;
    for (platform::GameObject* child : p.page->gameObject().children()) windows += child->name() == "Pausewins";
    EXPECT_EQ(windows, 1);
    const long ticks = p.L().ticks;
    p.run.RunFor(0.5);
    EXPECT_EQ(p.L().ticks, ticks);
    p.page->TouchDesign(MainPage::Touch::Down, 400, 250);
    p.page->TouchDesign(MainPage::Touch::Up, 400, 250);
    p.run.RunFor(1);
    EXPECT_EQ(p.page->PausewinsObj.Get(), nullptr);
    EXPECT_GT(p.L().ticks, ticks);
}

TEST(MainPageWindows, LeavingTheGameOpensNoPauseWindowOverAnEndWindowOrBeforeTheLevelLoaded) {
    {
        Play p;
        p.LoadStill();
        p.page->showCompleted();
        p.run.RunFor(1);
        p.run.engine().SetApplicationPaused(true);
        p.run.Step();
        EXPECT_EQ(p.page->PausewinsObj.Get(), nullptr);
    }
    {
        Play p;
        p.run.engine().SetApplicationPaused(true);
        p.run.Step();
        EXPECT_EQ(p.page->PausewinsObj.Get(), nullptr);
    }
}

TEST(MainPageWindows, LevelEndsOpenTheirWindowOnceAndSwitchThePauseButtonOff) {
    struct Case {
        bool won;
        const char* window;
    };
    for (Case c : {Case{true, "LevelCompleted"}, Case{false, "GameOver"}}) {
        SCOPED_TRACE(c.window);
        Play p;
        p.LoadStill();
        p.page->SetScore(1234);
        for (int k = 0; k < 2; ++k) c.won ? p.page->showCompleted() : p.page->showGameOverWin();
        p.run.RunFor(1);
        int windows = 0;
        for (platform::GameObject* child : p.page->gameObject().children())
            windows += child->name() == c.window;
        EXPECT_EQ(windows, 1);
        EXPECT_NE((c.won ? p.page->completedObj : p.page->overObj).Get(), nullptr);
        EXPECT_FALSE(p.page->PauseMc->TouchEnabled());
        // Its reply closes it; without a controller the page stays where it is.
        c.won ? p.page->CompletedCloseHandle("next") : p.page->OverWinsCloseHandle("Back");
        p.run.Step();
        EXPECT_EQ((c.won ? p.page->completedObj : p.page->overObj).Get(), nullptr);
    }
}

TEST(MainPageHeader, RightHandItemsFollowTheVisibleEdgeOnNarrowScreens) {
    Play p;
    ScreenAdaptation::clip_width = 0.475f;   // a 4:3 screen
    p.run.Step();
    EXPECT_NEAR(p.page->PauseMc->gameObject().position().x, 3.7f - 0.95f, 1e-4);
    EXPECT_NEAR(p.page->ScoreBg.Get()->position().x, 2.45f - 0.95f, 1e-4);
    // The level number stays at the left edge, which no screen crops.
    EXPECT_NEAR(p.page->LevelNum->gameObject().position().x, -2.9f, 1e-4);
}

// Frame times jittered by up to 1 ms either way around 60 Hz: every level
// tick still comes two frames after the last (a plain "at least 0.033 s"
// turned every early frame into a third frame of waiting).
TEST(MainPageTicks, JitteredFramesKeepTwoFramesPerTick) {
    Play p;
    ASSERT_TRUE(p.Load());
    uint64_t lcg = 12345;
    auto jitter = [&] {
        lcg = lcg * 6364136223846793005ULL + 1442695040888963407ULL;
        return (static_cast<double>(lcg >> 11) / 9007199254740992.0 * 2 - 1) * 0.001;
    };
    const double start = p.run.clock().Now();
    long lastTicks = p.L().ticks, lastTickFrame = -1, off = 0, intervals = 0;
    for (long f = 1; f <= 600; ++f) {
        p.run.clock().Set(start + f / 60.0 + jitter());
        p.run.engine().Frame();
        if (p.L().ticks == lastTicks) continue;
        lastTicks = p.L().ticks;
        if (lastTickFrame >= 0) {
            ++intervals;
            if (f - lastTickFrame != 2) ++off;
        }
        lastTickFrame = f;
    }
    EXPECT_GE(intervals, 290);
    EXPECT_EQ(off, 0) << off << " of " << intervals << " tick intervals were not two frames";
}

// The page's offer of a rating or a recommended game draws from the run's
// seeded source, so a seed replays it with everything else.
TEST(MainPageReplay, ThePauseOfferDrawsFromTheRunsRandomSource) {
    Play p;
    p.LoadStill();
    const platform::Random before = p.run.engine().random();
    p.page->TouchDesign(MainPage::Touch::Down, 770, 25);
    p.page->TouchDesign(MainPage::Touch::Up, 770, 25);
    p.run.Step();
    ASSERT_NE(p.page->PausewinsObj.Get(), nullptr);
    platform::Random copy = before;
    platform::Random now = p.run.engine().random();
    EXPECT_NE(copy.Next(), now.Next()) << "the offer roll left the run's random source untouched";
}

namespace {

// The background's extras come with the background, in its layer, and the
// bomb blast's particles go 1.5 s after the blast.
TEST(MainPageBackground, TheBackgroundBringsItsExtrasAndTheBlastsParticlesGo) {
    gameplay_test::Play play([] { return gameplay_test::MakeMap("0,0,240|0,3000,240", "400,400,0,0", "", "400,240", 7); });
    ASSERT_TRUE(play.Load());
    platform::GameObject* layer = play.page->background_l_mc.Get();
    ASSERT_NE(layer, nullptr);
    bool extras = false;
    for (platform::GameObject* c : layer->children())
        if (c->name() == "BgBg_7" && c->GetComponent<BgBg>()) extras = true;
    EXPECT_TRUE(extras);

    play.page->AddExplode(300, 200);
    platform::GameObject* blast = nullptr;
    for (platform::GameObject* c : play.page->explosion_l_mc.Get()->children())
        if (c->name() == "BombExplosion") blast = c;
    ASSERT_NE(blast, nullptr);
    const platform::ObjectRef ref = blast->ref();
    play.run.RunFor(1.4);
    EXPECT_TRUE(ref);
    play.run.RunFor(0.2);
    EXPECT_FALSE(ref);
}

}  // namespace

// The three balls of a run pay together, 36 units apart: their numbers do
// not run into one another ("121212") but rise as a stair, each clear of
// the others; a number elsewhere keeps its place.
TEST(MainPagePopups, NeighbouringNumbersStayReadable) {
    platform::HeadlessRunner run;
    RegisterGameplayTemplates(run.engine());
    RegisterUiTemplates(run.engine());
    MainPage& page = MainPage::Create(run.engine(), "1-1", [](std::string_view) { return gameplay_test::StraightMap(); });
    ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5));
    for (float x : {300.0f, 336.0f, 372.0f}) page.ShowPoints(x, 200, 12, "", 0, 0);
    page.ShowPoints(600, 300, 12, "", 0, 0);
    run.Step();
    std::vector<platform::Vec3> at;
    for (platform::GameObject* o : page.gameObject().children())
        if (o->name() == "PopScore_style2") at.push_back(o->position());
    ASSERT_EQ(at.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 3; ++j) {
            // Two digits of 18 units, and their spacing and the pop-in's overshoot.
            const bool apartX = std::fabs(at[i].x - at[j].x) * 100 >= 2 * 18 * 1.15;
            const bool apartY = std::fabs(at[i].y - at[j].y) * 100 >= 26;
            EXPECT_TRUE(apartX || apartY) << i << " and " << j << " overlap";
        }
    EXPECT_NEAR(at[0].y, (240 - 200) / 100.0f, 1e-4);   // the first keeps its place
    EXPECT_NEAR(at[3].y, (240 - 300) / 100.0f, 1e-4);   // so does one far away
}

// The gameplay page sliding in shows the level's loading screen and its
// header with the level number and the saved best from the first frame;
// when the slide ends and the level starts, neither value moves.
TEST(MainPageSlide, SlidingInShowsTheLoadingScreenAndTheHeaderValues) {
    platform::HeadlessRunner run;
    RegisterGameplayTemplates(run.engine());
    RegisterUiTemplates(run.engine());
    platform::GameObject& obj = run.engine().templates().Instantiate(kMainPageTemplate);
    MainPage& page = *obj.GetComponent<MainPage>();
    page.TmpLevelName = "1-4";
    page.mapSource = [](std::string_view) { return gameplay_test::StraightMap(); };
    page.savedScoreOf = [](int levelNumber) { return levelNumber == 4 ? 2500 : 0; };
    page.PrepareSlide(nullptr);
    run.Step();
    ASSERT_TRUE(page.LoadingObj);
    ASSERT_TRUE(page.LevelNum && page.BestNum);
    EXPECT_EQ(page.LevelNum->crrrentScore, 4);
    EXPECT_EQ(page.BestNum->crrrentScore, 2500);
    page.OnInit(nullptr);
    for (int f = 0; f < 20; ++f) {
        run.Step();
        EXPECT_EQ(page.LevelNum->crrrentScore, 4) << f;
        EXPECT_EQ(page.BestNum->crrrentScore, 2500) << f;
    }
    EXPECT_TRUE(page.LoadingObj);   // the level's own loading screen now
}

namespace {

// The design box (left, top, right, bottom) of what an object's tree draws.
std::array<float, 4> DrawnBox(const platform::GameObject& o, const platform::GameObject& page) {
    std::array<float, 4> box{1e9f, 1e9f, -1e9f, -1e9f};
    auto walk = [&](auto&& self, const platform::GameObject& g) -> void {
        if (!g.activeInHierarchy() || g.name() == "Veil") return;
        if (const auto* r = g.GetComponent<platform::SpriteRenderer>(); r && r->visible) {
            const platform::Vec3 w = g.position(), s = g.lossyScale(), at = page.position();
            const float cx = (w.x - at.x) * 100 + 400, cy = 240 - (w.y - at.y) * 100;
            const float hw = r->size.x * std::fabs(s.x) * 50, hh = r->size.y * std::fabs(s.y) * 50;
            box = {std::min(box[0], cx - hw), std::min(box[1], cy - hh), std::max(box[2], cx + hw),
                   std::max(box[3], cy + hh)};
        }
        for (const platform::GameObject* c : g.children()) self(self, *c);
    };
    walk(walk, o);
    return box;
}

}  // namespace

// A burst run along a track just below the header, another beside a window,
// combos at the screen's edges: every pop-up stays below the header for its
// whole rise, inside the screen, clear of the others and of the window.
TEST(MainPagePopups, PopUpsKeepToThePlayAreaClearOfOneAnotherAndOfWindows) {
    platform::HeadlessRunner run;
    RegisterGameplayTemplates(run.engine());
    RegisterUiTemplates(run.engine());
    MainPage& page = MainPage::Create(run.engine(), "1-1", [](std::string_view) { return gameplay_test::StraightMap(); });
    ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5));
    platform::GameObject& window = run.engine().templates().Instantiate("Pausewins", &page.gameObject());
    window.SetLocalPosition({0, 0, 0});
    const std::array<float, 4> win = DrawnBox(window, page.gameObject());
    ASSERT_LT(win[0], win[2]);
    for (int k = 0; k < 8; ++k) page.ShowPoints(40 + 36.0f * k, 58, 72, k == 3 ? "Combo" : "", k == 3 ? 2 : 0, 0);
    for (int k = 0; k < 5; ++k) page.ShowPoints(380 + 20.0f * k, 240, 150, "", 0, 0);   // over the window
    page.ShowPoints(795, 470, 999, "Chain", 3, 0);
    page.ShowPoints(5, 475, 400, "Coin", 1, 0);
    run.Step();
    struct Placed {
        std::array<float, 4> box;
        std::string name;
    };
    std::vector<Placed> pops;
    int numbers = 0;
    for (platform::GameObject* o : page.gameObject().children())
        if (o->name().rfind("PopScore_style", 0) == 0) {
            // Its place, and the number's width (18 units a digit and the
            // pop-in's overshoot: the first eight have two digits, the rest
            // three) or a label's and its number's.
            const platform::Vec3 p = o->position();
            const float x = p.x * 100 + 400, y = 240 - p.y * 100;
            const bool labelled = o->name() == "PopScore_style";
            const float half = labelled ? 0 : (numbers++ < 8 ? 2 : 3) * 18 * 1.15f / 2;
            const float left = labelled ? x - 54 : x - half, right = labelled ? x + 102 : x + half;
            pops.push_back({{left, y - 14, right, y + 14}, o->name()});
        }
    ASSERT_EQ(pops.size(), 8u + 1 + 5 + 2 + 2);
    for (size_t i = 0; i < pops.size(); ++i) {
        const auto& b = pops[i].box;
        SCOPED_TRACE(pops[i].name + " " + std::to_string(i));
        EXPECT_GE(b[1] - 16, 50) << "rises into the header";
        EXPECT_LE(b[3], 480);
        EXPECT_GE(b[0], 0);
        EXPECT_LE(b[2], 800);
        const bool overWindow = b[2] > win[0] && b[0] < win[2] && b[3] > win[1] - 16 && b[1] < win[3];
        EXPECT_FALSE(overWindow) << "over the window, at " << b[0] << "," << b[1] << " ... " << b[2] << "," << b[3];
        for (size_t j = 0; j < i; ++j) {
            const auto& o = pops[j].box;
            const bool overlap = b[2] > o[0] + 4 && b[0] < o[2] - 4 && b[3] > o[1] + 2 && b[1] < o[3] - 2;
            EXPECT_FALSE(overlap) << "overlaps " << pops[j].name << " " << j;
        }
    }
}

// The effects of play draw under the header, and the header's digits with
// the header: those of a score that has grown by digits since the level
// began as well as the first "0", so no burst covers a digit or the beam.
TEST(MainPageHeader, EffectsDrawUnderTheHeaderAndGrownDigitsWithIt) {
    platform::HeadlessRunner run;
    RegisterGameplayTemplates(run.engine());
    RegisterUiTemplates(run.engine());
    const platform::SortingLayers& layers = run.engine().sortingLayers();
    EXPECT_LT(layers.IndexOf("particle"), layers.IndexOf("header_l_mc"));
    EXPECT_LT(layers.IndexOf("Effect"), layers.IndexOf("header_l_mc"));
    EXPECT_GT(layers.IndexOf("Effect"), layers.IndexOf("score_l_mc"));
    MainPage& page = MainPage::Create(run.engine(), "1-1", [](std::string_view) { return gameplay_test::StraightMap(); });
    ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5));
    page.SetScore(4321);
    run.RunFor(3);
    int digits = 0;
    std::function<void(platform::GameObject&)> walk = [&](platform::GameObject& o) {
        if (auto* r = o.GetComponent<platform::SpriteRenderer>()) {
            ++digits;
            EXPECT_EQ(r->sortingLayer, "header_l_mc") << o.name();
        }
        for (platform::GameObject* c : o.children()) walk(*c);
    };
    walk(page.ScoreNum->gameObject());
    EXPECT_GE(digits, 4);
}
