// The seams a player crosses, seen by the real program offscreen: slides
// between pages, a flip of the map, a resize with a window open and in the
// middle of a level, on a phone's 2.2:1 and on a 4:3 screen. Every picture
// is probed for black (bars, a page not yet made, a page destroyed too
// soon); open windows for sitting in the middle of the screen; a level
// resized mid-play against the same level started on that shape.
#include "platform/desktop/FilePreferences.h"
#include "tests/app/GameRun.h"

namespace gamerun {
namespace {

struct Screen {
    int w, h;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }
std::string Size(const Screen& s) { return " --size " + std::to_string(s.w) + "x" + std::to_string(s.h); }

// --- Probes

// Share of 16 x 16 pixel cells whose every channel averages below 14: black,
// as no art of the game is (its darkest, the storm sea and the holes' eyes,
// stay above that over a whole cell, or cover only a few).
double BlackShare(const Picture& p) {
    long cells = 0, black = 0;
    for (int y0 = 0; y0 + 16 <= p.h; y0 += 16)
        for (int x0 = 0; x0 + 16 <= p.w; x0 += 16, ++cells) {
            long r = 0, g = 0, b = 0;
            for (int y = y0; y < y0 + 16; ++y)
                for (int x = x0; x < x0 + 16; ++x) {
                    const Rgb c = p.Pixel(x, y);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            if (std::max({r, g, b}) < 14 * 256) ++black;
        }
    return cells ? double(black) / double(cells) : 1;
}

// A bar: a whole edge line (the first or last 3 columns or rows) black.
bool BlackBar(const Picture& p) {
    auto lineBlack = [&](bool column, int at) {
        long sum = 0, n = 0;
        const int len = column ? p.h : p.w;
        for (int i = 0; i < len; ++i, ++n) {
            const Rgb c = column ? p.Pixel(at, i) : p.Pixel(i, at);
            sum += std::max({c.r, c.g, c.b});
        }
        return n > 0 && sum < 14 * n;
    };
    for (int k = 0; k < 3; ++k)
        if (lineBlack(true, k) || lineBlack(true, p.w - 1 - k) || lineBlack(false, k) || lineBlack(false, p.h - 1 - k))
            return true;
    return false;
}

void ExpectNoBlack(const Picture& p) {
    EXPECT_LT(BlackShare(p), 0.03) << p.path << ": a large black area";
    EXPECT_FALSE(BlackBar(p)) << p.path << ": a black bar at an edge";
}

// A window's parchment round the middle of what the screen shows, and the
// page beyond its edges.
void ExpectWindowCentred(const Picture& p) {
    const Fit& f = p.fit;
    const double cx = f.left + f.visibleW / 2, cy = f.top + f.visibleH / 2;
    for (auto [dx, dy] : {std::pair{0.0, 50.0}, {-130.0, 40.0}, {130.0, 40.0}, {-130.0, -60.0}, {130.0, -60.0}})
        EXPECT_TRUE(Near(p.Screen(cx + dx, cy + dy), {224, 198, 147}, 40))
            << p.path << ": no parchment at (" << dx << "," << dy << ") from the middle: " << p.Screen(cx + dx, cy + dy);
    for (double dx : {-240.0, 240.0})
        EXPECT_FALSE(Near(p.Screen(cx + dx, cy + 50), {224, 198, 147}, 40))
            << p.path << ": parchment " << dx << " from the middle, beyond the window";
}

class Seams : public ProgramTest, public ::testing::WithParamInterface<Screen> {};

// Menu -> map -> level: both slides, mid-way, show whole pages (the map
// with its thumbs, the level's loading screen with its header); so do the
// map, the loading screen and the level at rest.
TEST_P(Seams, SlidesShowWholePages) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build";
    const std::string log = Data("flow-menu-to-level-2-seed8.txt").string();
    const std::pair<const char*, double> stops[] = {{"slide-to-map", 1.2}, {"map", 1.9},  {"slide-to-level", 2.5},
                                                    {"loading", 3.0},      {"level", 5.5}};
    std::string shots;
    for (const auto& [name, at] : stops) shots += " --shot " + std::to_string(at) + ":'" + Shot(name) + "'";
    const ProgramRun run = Start("--offscreen" + Size(GetParam()) + " --seed 8 --input '" + log + "' --at 5.6" + shots);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.TimeOf("boot: sliding to the gameplay page")) << run.log;
    for (const auto& [name, at] : stops) {
        Picture p;
        ASSERT_TRUE(p.Load(Shot(name))) << name;
        SCOPED_TRACE(name);
        ExpectNoBlack(p);
    }
}

// A flip of the map, mid-way: the page being left and the page coming in
// are both whole (the next page is locked: its chains and veil are art).
TEST_P(Seams, MapFlipKeepsBothPagesWhole) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build";
    const std::string touches = (dir / "flip.txt").string();
    {
        // Play, then the flip to the next page (page point 760, 115, which
        // keeps to the right edge: on a narrow screen a log's map point
        // lands one crop short of it).
        const double x = 760 - Fit(GetParam().w, GetParam().h).crop;
        std::ofstream out(touches);
        out << "60 down 420 330\n62 up 420 330\n130 down " << x << " 115\n132 up " << x << " 115\n";
    }
    const ProgramRun run = Start("--offscreen" + Size(GetParam()) + " --input '" + touches + "' --shot 2.3:'" +
                                 Shot("mid-flip") + "' --shot 3.0:'" + Shot("flipped") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    Picture mid, done;
    ASSERT_TRUE(mid.Load(Shot("mid-flip")));
    ASSERT_TRUE(done.Load(Shot("flipped")));
    ExpectNoBlack(mid);
    ExpectNoBlack(done);
    // The flip did happen: the page at rest differs from the one in motion.
    EXPECT_GT(done.DifferenceInScreenBox(mid, 100, 100, 600, 400), 8);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Seams, ::testing::Values(Screen{1056, 480}, Screen{1024, 768}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

// The pause window opened on the design shape, then the window resized to a
// phone's 2.2:1 and to 4:3: the window stays in the middle, the veil and the
// page fill the screen.
TEST_F(ProgramTest, WindowStaysCentredThroughResizes) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build";
    const std::string touches = (dir / "pause.txt").string();
    {
        std::ofstream out(touches);
        out << "60 down 770 25\n62 up 770 25\n";
    }
    const ProgramRun run = Start("--offscreen --size 800x480 --level 1-1 --input '" + touches +
                                 "' --shot 1.9:'" + Shot("design") + "' --resize 2.0:1056x480 --shot 2.6:'" +
                                 Shot("wide") + "' --resize 3.0:1024x768 --shot 3.6:'" + Shot("tall") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.Has("boot: screen resized to 1024x768")) << run.log;
    for (const char* name : {"design", "wide", "tall"}) {
        Picture p;
        ASSERT_TRUE(p.Load(Shot(name))) << name;
        SCOPED_TRACE(name);
        ExpectNoBlack(p);
        ExpectWindowCentred(p);
    }
}

// A level resized in the middle of play looks as the same level started on
// the new shape: no track cut off, no strip left unlaid. 15-7 has both of
// its tracks coming in at the sides and runs near the right edge.
TEST_F(ProgramTest, ResizeMidLevelLaysThePageOutForTheNewShape) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build";
    for (const Screen s : {Screen{1024, 768}, Screen{1056, 480}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        const ProgramRun resized = Start("--offscreen --size 800x480 --level 15-7 --resize 2.0:" + size +
                                         " --shot 3.5:'" + Shot("resized-" + size) + "'", "prefs-a-" + size);
        const ProgramRun fresh =
            Start("--offscreen" + Size(s) + " --level 15-7 --shot 3.5:'" + Shot("fresh-" + size) + "'", "prefs-b-" + size);
        ASSERT_EQ(resized.exitCode, 0) << resized.log;
        ASSERT_EQ(fresh.exitCode, 0) << fresh.log;
        Picture a, b;
        ASSERT_TRUE(a.Load(Shot("resized-" + size)));
        ASSERT_TRUE(b.Load(Shot("fresh-" + size)));
        ASSERT_EQ(a.w, b.w);
        ExpectNoBlack(a);
        const Fit& f = a.fit;
        // The whole play area below the header, as far as the screen shows it.
        const double diff = a.DifferenceInScreenBox(b, f.left + 2, 60, f.left + f.visibleW - 2, f.top + f.visibleH - 2);
        EXPECT_LT(diff, 3) << "the resized level does not look like the level started on this shape";
        // Both chains are on the screen where the fresh start has them.
        EXPECT_GT(a.BallShare(0, 60, 200, 160) + a.BallShare(600, 380, 800, 480), 0.05);
    }
}

// The first hints never sit over a window: pausing puts the open hint away
// and resuming brings it back. A player whose saved game has 1-1 won sees
// no hint at all, and the same level, paused at the same moment, looks the
// same under the pause window as with the hint put away.
TEST_F(ProgramTest, FirstHintsGiveWayToWindowsAndComeBack) {
    {
        fs::create_directories(dir / "won");
        platform::MemoryLog log;
        platform::desktop::FilePreferences prefs((dir / "won" / "prefs.txt").string(), log);
        std::string scores = "3000", stars = "1";
        for (int i = 1; i < 78; ++i) {
            scores += "|0";
            stars += "|0";
        }
        prefs.SetString("levelScoreString", scores);
        prefs.SetString("levelStarString", stars);
    }
    const fs::path events = dir / "pause.txt";
    std::ofstream(events) << "240 key Escape\n360 key Escape\n";   // pause at 4 s, resume at 6 s
    auto run = [&](const std::string& prefs) {
        std::string args = "--offscreen --size 1280x800 --level 1-1 --seed 4 --at 8 --events '" + events.string() + "'";
        for (const char* at : {"3.5", "5", "7.5"}) args += std::string(" --shot ") + at + ":'" + Shot(prefs + at) + "'";
        return Start(args, prefs);
    };
    const ProgramRun first = run("first"), won = run("won");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_EQ(won.exitCode, 0) << won.log;
    EXPECT_FALSE(won.Has("FirstHints: hint")) << "hints shown to a player who has won 1-1";
    EXPECT_TRUE(first.Has("FirstHints: hint 0 put away under a window")) << first.log;
    const size_t once = first.log.find("FirstHints: hint 0 open");
    ASSERT_NE(once, std::string::npos) << first.log;
    EXPECT_NE(first.log.find("FirstHints: hint 0 open", once + 1), std::string::npos) << "the hint did not come back";
    // The play area below the header (the best score there differs).
    auto difference = [&](const char* at) {
        Picture a, b;
        EXPECT_TRUE(a.Load(Shot(std::string("first") + at)));
        EXPECT_TRUE(b.Load(Shot(std::string("won") + at)));
        const Fit& f = a.fit;
        return a.DifferenceInScreenBox(b, f.left + 2, 60, f.left + f.visibleW - 2, f.top + f.visibleH - 2);
    };
    EXPECT_GT(difference("3.5"), 2) << "no hint before the pause";
    EXPECT_LT(difference("5"), 0.5) << "something of the hint shows with the pause window open";
    EXPECT_GT(difference("7.5"), 2) << "the hint did not come back after the pause";
}

// A lost level: the last balls burst at the hole as the game-over window
// pops up over them; the window's parchment stays whole (the bursts draw
// under the windows, as every effect of play does).
TEST_F(ProgramTest, GameOverWindowOpensOverTheLastBursts) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build (a minute of play)";
    // 1-1, seed 4, untouched: lost at 55.25 s, the window asked for at 57.5 s.
    const ProgramRun run = Start("--offscreen --size 1280x800 --level 1-1 --seed 4 --at 58 --shot 57.75:'" + Shot("over") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.Has("window GameOver open")) << run.log;
    Picture p;
    ASSERT_TRUE(p.Load(Shot("over")));
    const Fit& f = p.fit;
    const double cx = f.left + f.visibleW / 2, cy = f.top + f.visibleH / 2;
    int parchment = 0, n = 0;
    for (double x = cx - 150; x <= cx + 150; x += 3)
        for (double y = cy - 70; y <= cy - 30; y += 3, ++n)
            if (Near(p.Screen(x, y, 0), {224, 198, 147}, 45)) ++parchment;
    EXPECT_GT(parchment, n * 9 / 10) << "something is drawn over the window's parchment in " << p.path;
}

}  // namespace
}  // namespace gamerun
