// The seams a player crosses, seen by the real program offscreen: slides
// between pages, a flip of the map, a resize with a window open and in the
// middle of a level, on a phone's 2.2:1 and on a 4:3 screen. Every picture
// is probed for black (bars, a page not yet made, a page destroyed too
// soon); open windows for sitting in the middle of the screen; a level
// resized mid-play against the same level started on that shape.
#include <functional>

#include "gameplay/Levels.h"
#include "platform/sdl/FilePreferences.h"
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

// A frame of a slide holds only the two pages: it is the page being left at
// rest, moved left by some d pixels, beside the page coming in at rest, from
// the screen's width - d on. The best d is found; returned is the share of
// 16 x 16 cells that still differ strongly from that pair (something that
// pops, stays behind, turns dark or comes late). Animations of the pages
// (a pulsing glow, a turning wheel) touch only a few cells.
double ShareNotOfTheTwoPages(const Picture& mid, const Picture& left, const Picture& right) {
    if (mid.w != left.w || mid.w != right.w || mid.h != left.h || mid.h != right.h) return 1;
    const int w = mid.w, h = mid.h;
    auto diff = [&](int x, int y, int d) {
        const Rgb m = mid.Pixel(x, y);
        const Rgb r = x + d < w ? left.Pixel(x + d, y) : right.Pixel(x + d - w, y);
        return std::abs(m.r - r.r) + std::abs(m.g - r.g) + std::abs(m.b - r.b);
    };
    int bestD = 0;
    long best = -1;
    for (int d = 0; d <= w; ++d) {
        long sum = 0;
        for (int y = 2; y < h; y += 8)
            for (int x = 1; x < w; x += 6) sum += diff(x, y, d);
        if (best < 0 || sum < best) {
            best = sum;
            bestD = d;
        }
    }
    long cells = 0, off = 0;
    for (int y0 = 0; y0 + 16 <= h; y0 += 16)
        for (int x0 = 0; x0 + 16 <= w; x0 += 16, ++cells) {
            long sum = 0;
            for (int y = y0; y < y0 + 16; ++y)
                for (int x = x0; x < x0 + 16; ++x) sum += diff(x, y, bestD);
            if (sum > 3 * 48 * 256) ++off;
        }
    return cells ? double(off) / double(cells) : 1;
}

class Seams : public ProgramTest, public ::testing::WithParamInterface<Screen> {};

// Menu -> map -> level, and back to the map from the won level: frames in
// the middle of each slide hold the two pages as they are at rest, side by
// side, and nothing else: no part of one page drawn over the other, no veil
// over the page coming in, nothing appearing late.
TEST_P(Seams, MidSlideFramesHoldOnlyTheTwoPages) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build";
    const bool tall = GetParam().w * 3 == GetParam().h * 4;
    const std::string log = Data(tall ? "flow-menu-to-level-2-seed8-4x3.txt" : "flow-menu-to-level-2-seed8.txt").string();
    // The frame of the Next touch on the level-complete window: the slide
    // back to the map starts 0.45 s later, once the window has closed.
    double next = 0;
    {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        std::smatch m;
        const std::string t = text.str();
        ASSERT_TRUE(std::regex_search(t, m, std::regex("next ([0-9]+)"))) << log;
        next = std::stod(m[1]) / 60 + 0.45;
    }
    // Rest before, two frames in the slide, rest after (the loading screen
    // is the gameplay page at rest: its wheel turns in a few cells only).
    // A slide back brings the new page in from the left.
    struct Slide {
        const char* name;
        double before, mid1, mid2, after;
        bool back;
    };
    const Slide slides[] = {{"menu-map", 1.0, 1.1, 1.2, 1.9, false},
                            {"map-level", 2.3, 2.4, 2.5, 2.9, false},
                            {"level-map", next - 0.08, next + 0.07, next + 0.17, next + 0.87, true}};
    std::string shots;
    for (const Slide& sl : slides)
        for (auto [tag, at] : {std::pair{"a", sl.before}, {"m1", sl.mid1}, {"m2", sl.mid2}, {"b", sl.after}})
            shots += " --shot " + std::to_string(at) + ":'" + Shot(std::string(sl.name) + "-" + tag) + "'";
    const ProgramRun run = Start("--offscreen" + Size(GetParam()) + " --seed 8 --input '" + log + "' --at 68.7" + shots);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.Has("boot: sliding to the level-select map")) << run.log;
    for (const Slide& sl : slides) {
        SCOPED_TRACE(sl.name);
        Picture a, m1, m2, b;
        ASSERT_TRUE(a.Load(Shot(std::string(sl.name) + "-a")));
        ASSERT_TRUE(m1.Load(Shot(std::string(sl.name) + "-m1")));
        ASSERT_TRUE(m2.Load(Shot(std::string(sl.name) + "-m2")));
        ASSERT_TRUE(b.Load(Shot(std::string(sl.name) + "-b")));
        const Picture& onLeft = sl.back ? b : a;
        const Picture& onRight = sl.back ? a : b;
        EXPECT_LT(ShareNotOfTheTwoPages(m1, onLeft, onRight), 0.02) << m1.path;
        EXPECT_LT(ShareNotOfTheTwoPages(m2, onLeft, onRight), 0.02) << m2.path;
        ExpectNoBlack(m1);
    }
}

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
    // 5:3 to 4:3 and to a phone's 2.2:1, and 4:3 to 21:9.
    for (const auto& [from, s] : {std::pair{Screen{800, 480}, Screen{1024, 768}}, {Screen{800, 480}, Screen{1056, 480}},
                                  {Screen{1024, 768}, Screen{1260, 540}}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        const ProgramRun resized = Start("--offscreen" + Size(from) + " --level 15-7 --resize 2.0:" + size +
                                         " --shot 6:'" + Shot("resized-" + size) + "'", "prefs-a-" + size);
        const ProgramRun fresh =
            Start("--offscreen" + Size(s) + " --level 15-7 --shot 6:'" + Shot("fresh-" + size) + "'", "prefs-b-" + size);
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
        // So does the header, piece by piece: the level plate and the target
        // bar, the best frame, the score frame and the pause button.
        for (auto [x0, x1] : {std::pair{60.0, 300.0}, {360.0, 540.0}, {555.0, 795.0}}) {
            const double shift = x0 < 300 ? 0 : 2 * f.crop;   // the right-hand pieces follow the visible edge
            const double header = a.DifferenceInScreenBox(b, x0 - shift, f.header + 4, x1 - shift, f.header + 46);
            EXPECT_LT(header, 1) << "the resized header between x " << x0 << " and " << x1
                                 << " does not look like the header of the level started on this shape";
        }
        // Both chains are on the screen where the fresh start has them.
        EXPECT_GT(a.BallShare(0, 60, 200, 160) + a.BallShare(600, 380, 800, 480), 0.05);
    }
}


// A ball cut by the screen's edge in `p`: the longest run of ball colour
// along a line one pixel in from the edge (gaps of two pixels bridged) is
// as long as most of a ball's width; the sea's light streaks and the art's
// sparkles make only short ones. Ball-coloured pixels of `art` (the same
// level before any ball rolled in: a palm's leaves, a barrel) are left out.
// Checked: the left edge below the header, the right edge below the palm
// that bleeds off the top corner, the bottom edge.
void ExpectNoBallCutByTheEdge(const Picture& p, const Picture& art) {
    ExpectNoBlack(p);
    const Fit& f = p.fit;
    auto longestRun = [&](bool column, int line, int from, int to) {
        int best = 0, length = 0, gap = 0;
        for (int i = std::max(0, from); i < std::min(column ? p.h : p.w, to); ++i) {
            const int x = column ? line : i, y = column ? i : line;
            if (BallColoured(p.Pixel(x, y)) && !BallColoured(art.Pixel(x, y))) {
                length += 1 + gap;
                gap = 0;
                best = std::max(best, length);
            } else if (length > 0 && ++gap > 2) {
                length = gap = 0;
            }
        }
        return best / f.Scale();   // design units
    };
    const int below = static_cast<int>(f.Py(55)), palm = static_cast<int>(f.Py(140));
    const int vx0 = static_cast<int>(f.vx), vx1 = static_cast<int>(f.vx + f.vw);
    const int vy1 = static_cast<int>(f.vy + f.vh);
    constexpr double kCut = 14;   // design units: less than half a ball's 36
    EXPECT_LT(longestRun(true, vx0 + 1, below, vy1), kCut) << p.path << ": a ball cut at the left edge";
    EXPECT_LT(longestRun(true, vx1 - 2, palm, vy1), kCut) << p.path << ": a ball cut at the right edge";
    EXPECT_LT(longestRun(false, vy1 - 2, vx0, vx1), kCut) << p.path << ": a ball cut at the bottom edge";
}

// Plays `level` at `s` for 6 s and checks the shots at 4 and 6 s (the
// chains rolled in) for a ball cut by the edge, against a shot at 0.45 s,
// before any ball has rolled in, whose ball-coloured pixels are art.
// (`start` and `shot` are the test's Start and Shot.)
void CheckEdgesOf(const std::function<ProgramRun(const std::string&, const std::string&)>& start,
                  const std::function<std::string(const std::string&)>& shot, const std::string& level,
                  const Screen& s) {
    const std::string name = level + "-" + std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(name);
    std::string shots = " --shot 0.45:'" + shot(name + "-art") + "'";
    for (int at : {4, 6}) shots += " --shot " + std::to_string(at) + ":'" + shot(name + "-" + std::to_string(at)) + "'";
    const ProgramRun run = start("--offscreen" + Size(s) + " --seed 5 --level " + level + " --at 6.1" + shots, "prefs-" + name);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    Picture art;
    ASSERT_TRUE(art.Load(shot(name + "-art")));
    for (int at : {4, 6}) {
        Picture p;
        ASSERT_TRUE(p.Load(shot(name + "-" + std::to_string(at))));
        ExpectNoBallCutByTheEdge(p, art);
    }
}

// Nothing of play is cut by the screen's edge at any shape from 5:4 to
// 2.7:1. The tracks of 1-1 and 1-4 come in from beyond the edges, out of
// culverts inside the screen.
TEST_F(ProgramTest, NoBallIsCutByTheScreenEdgeAtAnyShape) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build";
    const Screen shapes[] = {{1280, 1024}, {1024, 768}, {800, 600}, {1280, 800}, {1920, 1080},
                             {1302, 600}, {1422, 600}, {1620, 600}, {640, 360}};
    auto start = [this](const std::string& args, const std::string& prefs) { return Start(args, prefs); };
    auto shot = [this](const std::string& name) { return Shot(name); };
    for (const char* level : {"1-1", "1-4"})
        for (const Screen& s : shapes) CheckEdgesOf(start, shot, level, s);
}

// The same on every map, through the first level that plays it, at 5:4,
// 4:3, 16:9 and 2.37:1 (one test per map, so they run side by side).
class MapEdges : public ProgramTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MapEdges, NoBallIsCutByTheScreenEdge) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build";
    auto start = [this](const std::string& args, const std::string& prefs) { return Start(args, prefs); };
    auto shot = [this](const std::string& name) { return Shot(name); };
    for (const Screen& s : {Screen{1000, 800}, Screen{800, 600}, Screen{960, 540}, Screen{1422, 600}})
        CheckEdgesOf(start, shot, GetParam(), s);
}

std::vector<std::string> FirstLevelOfEveryMap() {
    std::vector<std::string> levels;
    std::vector<std::string_view> seen;
    for (const LevelEntry& e : Levels::Entries())
        if (std::find(seen.begin(), seen.end(), e.map) == seen.end()) {
            seen.push_back(e.map);
            levels.emplace_back(e.name);
        }
    return levels;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapEdges, ::testing::ValuesIn(FirstLevelOfEveryMap()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = "level_" + param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Score pop-ups keep below the header, and the bursts draw under it: through
// a replayed play of 1-4, whose top track runs just below it, no pop-up's
// white digits show on the header's beam between its frames (the displays
// inside the frames, with white digits of their own, are left out; the
// beam, its gold rims and its rope have no white), and no burst's shards
// change the beam's pixels.
TEST_F(ProgramTest, NoPopUpRisesIntoTheHeader) {
    if (kSanitized) GTEST_SKIP() << "left to the plain build";
    const std::string log = Data("level-1-4-seed3.txt").string();
    std::vector<double> times;
    for (double t = 3.0; t < 14.0; t += 0.25) times.push_back(t);
    std::string shots = " --shot 2.6:'" + Shot("before") + "'";
    for (double t : times) shots += " --shot " + std::to_string(t) + ":'" + Shot("at-" + std::to_string(int(t * 100))) + "'";
    const ProgramRun run = Start("--offscreen --size 800x480 --level 1-4 --seed 3 --input '" + log + "' --at 14" + shots);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.TimeOf("boot: level 1-4 first points")) << run.log;
    // The beam between the target bar and the best frame, between the best
    // and the score frames, and between the score frame and the pause button.
    const std::pair<double, double> gaps[] = {{285, 355}, {541, 553}, {736, 746}};
    auto whites = [](const Picture& p, double x0, double x1) {
        int n = 0;
        for (int y = static_cast<int>(p.fit.Py(2)); y < static_cast<int>(p.fit.Py(49)); ++y)
            for (int x = static_cast<int>(p.fit.Px(x0)); x < static_cast<int>(p.fit.Px(x1)); ++x) {
                const Rgb c = p.Pixel(x, y);
                if (std::min({c.r, c.g, c.b}) > 205) ++n;
            }
        return n;
    };
    // Pixels of the beam and its rope (down to y 43, where the rope ends)
    // that changed from the shot before play: a burst's shards or smoke
    // drawn over the header (the beam itself stands still).
    auto changed = [](const Picture& p, const Picture& o, double x0, double x1) {
        int n = 0;
        for (int y = static_cast<int>(p.fit.Py(2)); y < static_cast<int>(p.fit.Py(43)); ++y)
            for (int x = static_cast<int>(p.fit.Px(x0)); x < static_cast<int>(p.fit.Px(x1)); ++x) {
                const Rgb a = p.Pixel(x, y), b = o.Pixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90) ++n;
            }
        return n;
    };
    Picture before;
    ASSERT_TRUE(before.Load(Shot("before")));
    for (auto [x0, x1] : gaps) ASSERT_EQ(whites(before, x0, x1), 0) << "the beam itself has white at x " << x0;
    int mostChanged = 0;
    std::string whereMost;
    for (double t : times) {
        Picture p;
        ASSERT_TRUE(p.Load(Shot("at-" + std::to_string(int(t * 100)))));
        for (auto [x0, x1] : gaps) {
            EXPECT_LE(whites(p, x0, x1), 2) << p.path << ": a pop-up's digits on the header between x " << x0 << " and " << x1;
            const int n = changed(p, before, x0, x1);
            if (n > mostChanged) {
                mostChanged = n;
                whereMost = p.path + " between x " + std::to_string(int(x0)) + " and " + std::to_string(int(x1));
            }
        }
    }
    EXPECT_LE(mostChanged, 4) << "something of play drawn over the header's beam in " << whereMost;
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
