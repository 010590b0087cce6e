// Recorded wins replayed by the real program offscreen, straight into a
// level: the log says the level was won, and pictures at three moments show
// the header, the chains rolling in, the score after the first burst and the
// level-complete window, on the design shape and on a 4:3 screen.
//
// The touch logs under tests/data were recorded by the bot
// (tests/data/make-logs.sh); a replay with the same seed plays the same game.
#include "tests/app/GameRun.h"

namespace gamerun {
namespace {

struct Box {
    double x0, y0, x1, y1;   // map points
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "box (" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

// The pictures: the chains rolling in, 2.6 s into the level; three frames
// after the first points; the level-complete window 1.7 s after the win,
// popped in and counted up.
constexpr double kIntroAt = 2.6, kAfterBurst = 0.05, kAfterWin = 1.7;

struct LevelCase {
    const char* level;
    const char* log;
    unsigned seed;
    int w, h;
    std::vector<Box> chainsAtIntro;      // balls have rolled in here by kIntroAt
    Box emptyAtIntro;                    // ... and not yet here
    std::vector<Box> chainsAtBurst;      // balls roll here just after the first burst
    std::vector<Box> clearAtEnd;         // outside the window: no balls left once won
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.level << " at " << c.w << "x" << c.h << " from " << c.log;
}

std::string Name(const ::testing::TestParamInfo<LevelCase>& info) {
    std::string n = std::string("Level") + info.param.level + "_" + std::to_string(info.param.w) + "x" +
                    std::to_string(info.param.h);
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

const LevelCase kCases[] = {
    // One spiral track, two cannons; the track's start lies behind its
    // culvert, which stands where the track turns up.
    {"1-1", "level-1-1-seed4.txt", 4, 800, 480,
     {{60, 90, 270, 200}},
     {600, 100, 710, 260},
     {{340, 385, 560, 435}, {620, 140, 710, 340}},
     {{0, 235, 100, 290}, {620, 140, 710, 340}}},
    // Two tracks, one along the bottom and one along the top, and two cannons.
    {"1-4", "level-1-4-seed3.txt", 3, 800, 480,
     {{130, 440, 330, 476}, {420, 52, 740, 88}},
     {95, 110, 135, 270},
     {{130, 440, 330, 476}, {420, 52, 740, 88}},
     {{130, 440, 330, 476}, {420, 52, 740, 88}}},
    {"1-4", "level-1-4-seed3-4x3.txt", 3, 1024, 768,
     {{130, 440, 330, 476}, {420, 52, 740, 88}},
     {95, 110, 135, 270},
     {{130, 440, 330, 476}, {420, 52, 740, 88}},
     {{130, 440, 330, 476}, {420, 52, 740, 88}}},
};

class LevelReplay : public ProgramTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelReplay, RecordedWinShowsHeaderChainsAndTheCompleteWindow) {
    const LevelCase& c = GetParam();
    if (kSanitized && c.w != 800) GTEST_SKIP() << "other screen shapes are run by the plain build";
    const std::string L = c.level;
    // The recorded run's moments, as make-logs.sh noted them.
    const auto expect = Expected(Data(c.log));
    ASSERT_TRUE(expect.count("points") && expect.count("won")) << "no '# expect:' line in " << c.log;
    const double introAt = kIntroAt, burstAt = expect.at("points") + kAfterBurst,
                 windowAt = expect.at("won") + kAfterWin;
    const std::string intro = Shot("intro"), burst = Shot("burst"), window = Shot("window");
    char shots[512];
    std::snprintf(shots, sizeof shots, "--shot %.3f:'%s' --shot %.3f:'%s' --shot %.3f:'%s'", introAt,
                  intro.c_str(), burstAt, burst.c_str(), windowAt, window.c_str());
    const ProgramRun run = Start("--offscreen --size " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                 " --level " + L + " --seed " + std::to_string(c.seed) + " --input '" +
                                 Data(c.log).string() + "' " + shots);
    ASSERT_EQ(run.exitCode, 0) << run.command << "\n" << run.log;

    // --- What the log says: playable, points just before the burst shot, won
    // before the window shot, the window asked for, never lost.
    ASSERT_TRUE(run.TimeOf("boot: level " + L + " playable"));
    const auto firstPoints = run.TimeOf("boot: level " + L + " first points");
    ASSERT_TRUE(firstPoints);
    EXPECT_GT(*firstPoints, introAt);
    EXPECT_LT(*firstPoints, burstAt);
    EXPECT_GT(*firstPoints, burstAt - 0.3) << "the burst shot should come just after the first points";
    const auto won = run.TimeOf("boot: level " + L + " won");
    const char* again = "the game now plays differently from when the log was recorded; "
                        "record the logs again with tests/data/make-logs.sh BUILD_FOLDER";
    ASSERT_TRUE(won) << "the replay did not win: " << again;
    EXPECT_NEAR(*won, expect.at("won"), 1e-6) << again;
    EXPECT_NEAR(*firstPoints, expect.at("points"), 1e-6) << again;
    const auto asked = run.TimeOf("boot: level " + L + " level-complete window asked for");
    ASSERT_TRUE(asked);
    EXPECT_LT(*asked, windowAt - 1.0) << "the window needs a second to pop in and count up";
    EXPECT_FALSE(run.Has(" lost")) << "a replay of a win must not lose";
    EXPECT_FALSE(run.Has("game-over"));
    const long points = run.NumberAfter("boot: level " + L + " won, points ");
    EXPECT_GT(points, 0);
    for (const std::string& s : {intro, burst, window}) EXPECT_TRUE(run.Has("shot: " + s + " at ")) << s;

    // The level's score is saved as its best (level 1-1 is the first entry, 1-4 the fourth).
    const auto scores = SplitBars(Pref("levelScoreString"));
    const size_t index = L == "1-1" ? 0 : 3;
    ASSERT_GT(scores.size(), index);
    EXPECT_EQ(scores[index], std::to_string(points));

    Picture a, b, e;
    ASSERT_TRUE(a.Load(intro)) << intro;
    ASSERT_TRUE(b.Load(burst)) << burst;
    ASSERT_TRUE(e.Load(window)) << window;
    ASSERT_EQ(a.w, c.w);
    ASSERT_EQ(a.h, c.h);
    const Fit& fit = a.fit;
    const double right = 2 * fit.crop;   // how far the header's right-hand items moved in

    // --- The header: dark wood between the level and best frames, the
    // pause button's red on both sides of its bars, inside the visible area.
    // Under the level-complete window the page, header and all, is dimmed.
    const double pauseX = 770 - right;
    ASSERT_LT(pauseX + 22, fit.visibleW) << "the pause button is cut off";
    for (const Picture* p : {&a, &b, &e}) {
        SCOPED_TRACE(p->path);
        const bool dimmed = p == &e;
        const Rgb wood = p->Header(250, 20);
        EXPECT_TRUE(dimmed ? DimmedFrom(wood, a.Header(250, 20)) : Near(wood, {58, 34, 16}, 30)) << wood;
        for (double dx : {-14.0, 14.0}) {
            const Rgb red = p->Header(pauseX + dx, 25);
            EXPECT_TRUE(dimmed ? DimmedFrom(red, a.Header(pauseX + dx, 25)) : Reddish(red)) << red;
        }
        // No bars: the header's beam reaches the top row and the background
        // the bottom one at every shape.
        EXPECT_FALSE(Near(p->Pixel(c.w / 2, 1), {0, 0, 0}, 6)) << p->Pixel(c.w / 2, 1);
        EXPECT_FALSE(Near(p->Pixel(c.w / 2, c.h - 2), {0, 0, 0}, 6)) << p->Pixel(c.w / 2, c.h - 2);
    }

    // --- The intro: the chains have rolled onto their tracks, not yet to their
    // ends (a box of balls reads well over 0.05, an empty one under 0.02).
    for (const Box& box : c.chainsAtIntro) {
        const double share = a.BallShare(box.x0, box.y0, box.x1, box.y1);
        EXPECT_GT(share, 0.05) << box << " in " << intro;
    }
    const Box& none = c.emptyAtIntro;
    // (The sea's light streaks pass for blue in up to about 1.5 % of a box.)
    EXPECT_LT(a.BallShare(none.x0, none.y0, none.x1, none.y1), 0.02) << none << " in " << intro;

    // --- Just after the first burst: balls still on the tracks, and the
    // score display (and the best, the level's first play) moved off 0.
    for (const Box& box : c.chainsAtBurst)
        EXPECT_GT(b.BallShare(box.x0, box.y0, box.x1, box.y1), 0.05) << box << " in " << burst;
    const double scoreChange = b.DifferenceInScreenBox(a, 640 - right, 12 + fit.header, 715 - right, 38 + fit.header);
    EXPECT_GT(scoreChange, 8) << "the score display did not change after the burst";
    const double bestChange = b.DifferenceInScreenBox(a, 445 - right, 12 + fit.header, 520 - right, 38 + fit.header);
    EXPECT_GT(bestChange, 8) << "the best display did not follow the first score";

    // --- The level-complete window: centred in the visible area, parchment
    // round its middle, the green Next button at (62, 100) from its centre.
    const double cx = fit.left + fit.visibleW / 2, cy = fit.top + fit.visibleH / 2;
    for (auto [dx, dy] : {std::pair{0.0, 50.0}, {-150.0, 60.0}, {150.0, -90.0}})
        EXPECT_TRUE(Near(e.Screen(cx + dx, cy + dy), {224, 198, 147}, 35))
            << "parchment at (" << dx << "," << dy << ") from the centre: " << e.Screen(cx + dx, cy + dy);
    EXPECT_TRUE(Greenish(e.Screen(cx + 10, cy + 100))) << e.Screen(cx + 10, cy + 100);
    EXPECT_TRUE(Greenish(e.Screen(cx + 115, cy + 100))) << e.Screen(cx + 115, cy + 100);
    // Beyond the window's edge the page shows again (no parchment there).
    EXPECT_FALSE(Near(e.Screen(cx - 240, cy), {224, 198, 147}, 35)) << e.Screen(cx - 240, cy);
    for (const Box& box : c.clearAtEnd)
        EXPECT_LT(e.BallShare(box.x0, box.y0, box.x1, box.y1), 0.01) << box << " in " << window;
}

INSTANTIATE_TEST_SUITE_P(Recorded, LevelReplay, ::testing::ValuesIn(kCases), Name);


// A run played on a screen narrower than 5:3 (its right-hand side cropped,
// the play moved left by a fraction of a design unit) replays in the
// simulator, which plays uncropped, exactly as it was played: the harbour
// ranks runs by that replay. Seed 8 on 780 x 493 (a browser window) has a
// shot lost at the map's edge and coins in play; the 4:3 screen crops most.
class CroppedRun : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CroppedRun, TheBotsRunReplaysInTheSimulatorAsPlayed) {
    const fs::path sim = fs::path(program).parent_path().parent_path() / "tools" / "sim" / "broadside-sim";
    if (!fs::exists(sim)) GTEST_SKIP() << "no simulator at " << sim;
    const std::string touches = (dir / "touches.txt").string();
    const ProgramRun run = Start(std::string("--offscreen --silent --size ") + GetParam() +
                                 " --level 1-1 --seed 8 --bot --at 150 --record '" + touches + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const long points = run.NumberAfter("level 1-1 won, points ");
    ASSERT_GT(points, 0) << run.log;
    const std::string out = (dir / "sim.txt").string();
    ASSERT_EQ(std::system(("'" + sim.string() + "' --level 1-1 --seed 8 --input '" + touches + "' >'" + out + "'").c_str()), 0);
    std::ifstream in(out);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_NE(last.find("\"outcome\":\"won\""), std::string::npos) << last;
    EXPECT_NE(last.find("\"points\":" + std::to_string(points) + ","), std::string::npos) << last << "\n" << run.log;
}

INSTANTIATE_TEST_SUITE_P(Screens, CroppedRun, ::testing::Values("780x493", "1024x768"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             std::replace(n.begin(), n.end(), 'x', '_');
                             return "Screen" + n;
                         });

}  // namespace
}  // namespace gamerun
