// The game from the main menu to level 2, as a player's touches drive it:
// play on the menu, the level-1 thumb on the map, level 1-1 to a win, Next on
// the level-complete window, and back on the map, where the you-are-here
// marker walks from level 1 to level 2. Pictures at every stop, the saved
// progress afterwards, and a second start on the same preferences; on the
// design shape and on a 4:3 screen, from one touch log.
#include "tests/app/GameRun.h"

namespace gamerun {
namespace {

// Map points of the first page's thumbs (content/LevelSelectLayout.cpp).
constexpr double kThumb1X = 190, kThumb1Y = 254, kThumb2X = 235, kThumb2Y = 198;
const Rgb kThumbFace{244, 228, 188};   // the face of an unlocked thumb, round its number

// The marker stands above its thumb: its red body shows at these offsets.
// The marker bobs (an idle animation, whose phase is decoration's): it is
// looked for within a few units of its rest height.
bool MarkerAt(const Picture& p, double thumbX, double thumbY) {
    for (int dy = -10; dy <= 10; dy += 2)
        if (Reddish(p.Map(thumbX, thumbY - 49 + dy)) && Reddish(p.Map(thumbX - 7, thumbY - 59 + dy))) return true;
    return false;
}
// An unlocked thumb shows its face left and right of the number; a locked one
// the grey lock.
// A thumb that was just opened pulses in width (an idle animation whose
// phase is decoration's), so the face is looked for nearer the middle too.
bool Unlocked(const Picture& p, double thumbX, double thumbY) {
    for (double dx : {13.0, 9.0})
        if (Near(p.Map(thumbX - dx, thumbY, 1), kThumbFace, 30) && Near(p.Map(thumbX + dx, thumbY + 7, 1), kThumbFace, 30))
            return true;
    return false;
}

struct Screen {
    int w, h;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// The log's touches are map points: on 4:3 they land on the same buttons and
// thumbs. A level plays exactly the same only on the shape it was recorded
// on, so 4:3 has a log of its own.
class GameFlow : public ProgramTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(GameFlow, MenuToMapToLevelOneWonAndTheMarkerWalksToLevelTwo) {
    if (kSanitized && GetParam().w != 800) GTEST_SKIP() << "other screen shapes are run by the plain build";
    const std::string size = " --size " + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    // The log's stops (tests/data/make-logs.sh): play pressed in log frame
    // 60, the thumb in 120, level 1-1 played by the bot, Next pressed in frame
    // `next` (released two frames later).
    const std::string log =
        Data(GetParam().w * 3 == GetParam().h * 4 ? "flow-menu-to-level-2-seed8-4x3.txt" : "flow-menu-to-level-2-seed8.txt")
            .string();
    const auto expect = Expected(log);
    ASSERT_TRUE(expect.count("level") && expect.count("won") && expect.count("next"))
        << "no '# expect:' line in " << log;
    const long next = static_cast<long>(expect.at("next"));
    const double released = (next + 3) / 60.0;   // the frame that handles the release
    struct Stop {
        const char* name;
        double at;
    };
    const Stop stops[] = {
        {"menu", 0.5},
        {"map", 1.9},                               // the map is in by 1.55 s; the thumb is touched at 2.0 s
        {"level", expect.at("level") + 2.7},        // the chain rolling in
        {"complete", expect.at("won") + 1.5},       // the window popped in and counted up
        {"map-back", released + 1.35},              // pop-out 0.4 s, slide 0.5 s; the walk waits 1 s
        {"map-walked", released + 5.0},
    };
    std::string shots;
    for (const Stop& s : stops) shots += " --shot " + std::to_string(s.at) + ":'" + Shot(s.name) + "'";
    const ProgramRun run = Start("--offscreen" + size + " --seed 8 --input '" + log + "'" + shots);
    ASSERT_EQ(run.exitCode, 0) << run.command << "\n" << run.log;

    // --- The log: each page in turn, the slides between them, the level won.
    const auto menu = run.TimeOf("boot: main menu shown");
    const auto toMap = run.TimeOf("boot: sliding to the level-select map");
    const auto map = run.TimeOf("boot: level-select map shown");
    const auto toLevel = run.TimeOf("boot: sliding to the gameplay page");
    const auto level = run.TimeOf("boot: gameplay page shown");
    const auto won = run.TimeOf("boot: level 1-1 won");
    const auto asked = run.TimeOf("boot: level 1-1 level-complete window asked for");
    ASSERT_TRUE(menu && toMap && map && toLevel && level);
    const char* again = "the game now plays differently from when the log was recorded; "
                        "record the logs again with tests/data/make-logs.sh BUILD_FOLDER";
    ASSERT_TRUE(won && asked) << "level 1-1 was not won: " << again;
    EXPECT_NEAR(*won, expect.at("won"), 1e-6) << again;
    EXPECT_NEAR(*level, expect.at("level"), 1e-6);
    EXPECT_EQ(*menu, 0.0) << "the menu is the first page, shown at once";
    // Play pressed in log frame 60 and released in 62: the slide starts with the release.
    EXPECT_NEAR(*toMap, 63 / 60.0, 1e-6);
    EXPECT_NEAR(*map - *toMap, 0.5, 1e-6) << "the slide takes 0.5 s";
    // The thumb's shake (0.3 s) before the level page slides in, 0.5 s again.
    EXPECT_GT(*toLevel, 121 / 60.0 + 0.3 - 1e-6);
    EXPECT_LT(*toLevel, 121 / 60.0 + 0.4);
    EXPECT_NEAR(*level - *toLevel, 0.5, 1e-6);
    EXPECT_GT(*won, *level);
    EXPECT_LT(*won, stops[3].at - 1.0);
    EXPECT_FALSE(run.Has(" lost"));
    // Next, then the slide back to the map.
    const size_t back = run.log.find("boot: sliding to the level-select map", run.log.find("boot: level 1-1 won"));
    ASSERT_NE(back, std::string::npos) << "Next did not lead back to the map";
    const size_t mapAgain = run.log.find("boot: level-select map shown", back);
    ASSERT_NE(mapAgain, std::string::npos);
    const double backAt = *ProgramRun{0, run.log.substr(back), ""}.TimeOf("boot: sliding to the level-select map");
    EXPECT_GT(backAt, released) << "the map came back before Next was pressed";
    EXPECT_LT(backAt, released + 0.5) << "the window pops out in 0.4 s";
    EXPECT_LT(backAt + 0.5, stops[4].at);
    const long points = run.NumberAfter("boot: level 1-1 won, points ");
    ASSERT_GT(points, 0);

    // --- The saved progress: level 1's score, the high score, level 2 open
    // (one past the last level with a score).
    const auto scores = SplitBars(Pref("levelScoreString"));
    ASSERT_GE(scores.size(), 78u);
    EXPECT_EQ(scores[0], std::to_string(points));
    for (size_t i = 1; i < scores.size(); ++i) EXPECT_EQ(scores[i], "0") << "level " << i + 1;
    EXPECT_EQ(Pref("HIGHSCORES"), std::to_string(points));

    // --- The pictures.
    Picture p[6];
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(p[i].Load(Shot(stops[i].name))) << stops[i].name;
    {
        SCOPED_TRACE(p[0].path);   // the menu: the green play button round its white arrow
        EXPECT_TRUE(Greenish(p[0].Map(380, 300))) << p[0].Map(380, 300);
        EXPECT_TRUE(Greenish(p[0].Map(420, 380))) << p[0].Map(420, 380);
        EXPECT_TRUE(Near(p[0].Map(420, 330), {255, 255, 255}, 30)) << p[0].Map(420, 330);
    }
    {
        SCOPED_TRACE(p[1].path);   // the map on a fresh start: level 1 open and marked, level 2 locked
        EXPECT_TRUE(Unlocked(p[1], kThumb1X, kThumb1Y));
        EXPECT_FALSE(Unlocked(p[1], kThumb2X, kThumb2Y));
        EXPECT_TRUE(MarkerAt(p[1], kThumb1X, kThumb1Y));
        EXPECT_FALSE(MarkerAt(p[1], kThumb2X, kThumb2Y));
    }
    {
        SCOPED_TRACE(p[2].path);   // the level: the header, the chain rolling in
        EXPECT_TRUE(Near(p[2].Header(250, 20), {58, 34, 16}, 30)) << p[2].Header(250, 20);
        const double pauseX = 770 - 2 * p[2].fit.crop;   // the header's right-hand end follows the visible edge
        EXPECT_TRUE(Reddish(p[2].Header(pauseX - 14, 25))) << p[2].Header(pauseX - 14, 25);
        EXPECT_GT(p[2].BallShare(140, 60, 345, 150), 0.05);
        // (The sea's light streaks pass for blue in up to about 1.5 % of a box.)
        EXPECT_LT(p[2].BallShare(600, 100, 710, 260), 0.02) << "the chain cannot be that far yet";
    }
    {
        SCOPED_TRACE(p[3].path);   // the level-complete window, its Next button
        EXPECT_TRUE(Near(p[3].Map(400, 290), {224, 198, 147}, 35)) << p[3].Map(400, 290);
        EXPECT_TRUE(Greenish(p[3].Map(420, 340))) << p[3].Map(420, 340);
    }
    {
        SCOPED_TRACE(p[4].path);   // back on the map: level 2 open, the marker still at level 1
        EXPECT_TRUE(Unlocked(p[4], kThumb1X, kThumb1Y));
        EXPECT_TRUE(Unlocked(p[4], kThumb2X, kThumb2Y));
        EXPECT_TRUE(MarkerAt(p[4], kThumb1X, kThumb1Y));
        EXPECT_FALSE(MarkerAt(p[4], kThumb2X, kThumb2Y));
    }
    {
        SCOPED_TRACE(p[5].path);   // after the walk: the marker at level 2
        EXPECT_TRUE(Unlocked(p[5], kThumb2X, kThumb2Y));
        EXPECT_TRUE(MarkerAt(p[5], kThumb2X, kThumb2Y));
        EXPECT_FALSE(MarkerAt(p[5], kThumb1X, kThumb1Y));
    }

    // --- A second start on the same preferences: the map opens with level 2
    // open and the marker already there (no walk), level 1's score kept.
    const std::filesystem::path secondShot = dir / "again.png";
    const std::filesystem::path tap = dir / "play.txt";
    {
        std::ofstream out(tap);
        out << "30 down 420 330\n32 up 420 330\n";
    }
    const ProgramRun second =
        Start("--offscreen" + size + " --input '" + tap.string() + "' --shot 1.5:'" + secondShot.string() + "'");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_TRUE(second.Has("boot: level-select map shown")) << second.log;
    Picture q;
    ASSERT_TRUE(q.Load(secondShot.string()));
    EXPECT_TRUE(Unlocked(q, kThumb1X, kThumb1Y));
    EXPECT_TRUE(Unlocked(q, kThumb2X, kThumb2Y));
    EXPECT_TRUE(MarkerAt(q, kThumb2X, kThumb2Y));
    EXPECT_EQ(SplitBars(Pref("levelScoreString"))[0], std::to_string(points));
}

INSTANTIATE_TEST_SUITE_P(Screens, GameFlow, ::testing::Values(Screen{800, 480}, Screen{1024, 768}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace gamerun
