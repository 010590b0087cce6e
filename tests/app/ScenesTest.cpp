// The test scenes (broadside --scene NAME), each run for 10 s offscreen with
// a picture every quarter second: every item the loop played shows
// something new round the point its caption names (compared with the
// picture just before it started), no template or picture is missing, and
// the list names every scene.
#include <regex>

#include "tests/app/GameRun.h"

namespace {

using namespace gamerun;

const char* const kScenes[] = {"idle", "scores", "bursts", "trails", "windows", "hints", "digits", "balls", "maps"};

constexpr double kStep = 0.25;    // seconds between pictures
constexpr double kRun = 10;
constexpr double kAfter = 0.2;    // how long after a play its picture is looked at, at least
constexpr double kLatest = 0.45;  // ... and at most

// Pixels of a box of screen points that changed by more than 30 in a channel,
// leaving out the scene's own cross-hair on the point: what the item drew.
int ChangedPixels(const Picture& a, const Picture& b, double x, double y, double r) {
    int n = 0;
    const int cx = static_cast<int>(a.fit.Px(x)), cy = static_cast<int>(a.fit.Py(y));
    for (int py = static_cast<int>(a.fit.Py(y - r)); py < static_cast<int>(a.fit.Py(y + r)); ++py)
        for (int px = static_cast<int>(a.fit.Px(x - r)); px < static_cast<int>(a.fit.Px(x + r)); ++px) {
            const bool cross = (std::abs(px - cx) <= 3 && std::abs(py - cy) <= 14) || (std::abs(py - cy) <= 3 && std::abs(px - cx) <= 14);
            if (cross) continue;
            const Rgb p = a.Pixel(px, py), q = b.Pixel(px, py);
            if (std::abs(p.r - q.r) > 30 || std::abs(p.g - q.g) > 30 || std::abs(p.b - q.b) > 30) ++n;
        }
    return n;
}

class Scenes : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Scenes, EveryItemPlaysWhereItsCaptionSays) {
    const std::string name = GetParam();
    std::string args = "--scene " + name + " --offscreen --at " + std::to_string(kRun);
    const int shots = static_cast<int>(kRun / kStep) - 1;
    for (int i = 1; i <= shots; ++i) args += " --shot " + std::to_string(i * kStep) + ":'" + Shot("s" + std::to_string(i)) + "'";
    const ProgramRun run = Start(args);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.Has("is not registered")) << "a template is missing";
    EXPECT_FALSE(run.Has("missing texture")) << "a picture is missing";
    EXPECT_FALSE(run.Has("not an asset name"));

    // "scene NAME: plays 'ITEM' at (X, Y), T s"
    const std::regex play("scene " + name + ": plays '([^']*)' at \\((-?[0-9]+), (-?[0-9]+)\\), ([0-9.]+) s");
    int plays = 0, probed = 0;
    for (std::sregex_iterator it(run.log.begin(), run.log.end(), play), end; it != end; ++it) {
        ++plays;
        const std::string item = (*it)[1];
        const double x = std::stod((*it)[2]), y = std::stod((*it)[3]), t = std::stod((*it)[4]);
        const int before = static_cast<int>(std::floor((t - 1e-6) / kStep));
        const int after = static_cast<int>(std::ceil((t + kAfter) / kStep));
        if (before < 1 || after > shots || after * kStep - t > kLatest) continue;
        SCOPED_TRACE(item + " at " + std::to_string(t) + " s");
        Picture a, b;
        ASSERT_TRUE(a.Load(Shot("s" + std::to_string(before))));
        ASSERT_TRUE(b.Load(Shot("s" + std::to_string(after))));
        // The star spiral starts wide: its stars are still 1.2 units out.
        const double reach = item == "spiral" ? 150 : 90;
        EXPECT_GE(ChangedPixels(a, b, x, y, reach), 40) << "nothing new round (" << x << ", " << y << ") in " << b.path;
        ++probed;
    }
    EXPECT_GE(plays, 4) << "the loop plays its items one after another";
    EXPECT_GE(probed, 3);

    // The caption and the buttons are drawn: light letters in the caption line,
    // the dispatcher's red-brown button at the bottom left.
    Picture last;
    ASSERT_TRUE(last.Load(Shot("s" + std::to_string(shots))));
    int bright = 0;
    for (double x = 10; x < 400; x += 2)
        for (double y = 26; y < 40; y += 2)
            if (const Rgb c = last.Screen(x, y, 0); c.r > 200 && c.g > 200 && c.b > 200) ++bright;
    EXPECT_GT(bright, 20) << "no caption in " << last.path;
    bool button = false;
    for (double y = 380; y < 476; y += 2)
        if (const Rgb c = last.Screen(20, y, 1); c.r > 90 && c.r > c.b + 40) button = true;
    EXPECT_TRUE(button) << "no event button in " << last.path;
}

INSTANTIATE_TEST_SUITE_P(All, Scenes, ::testing::ValuesIn(kScenes));

// A labelled pop-up shows its word: the "Combo", "Chain" and "Coin" labels
// sit left of their numbers (the number moves 48 units right of the label's
// middle), so the box left of the number changes when one pops up.
TEST_F(ProgramTest, LabelledPopUpsShowTheirWordBesideTheNumber) {
    std::string args = "--scene scores --offscreen --at 8";
    for (int i = 1; i < 32; ++i) args += " --shot " + std::to_string(i * kStep) + ":'" + Shot("s" + std::to_string(i)) + "'";
    const ProgramRun run = Start(args);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::regex play("scene scores: plays '(combo|chain|coin)' at \\((-?[0-9]+), (-?[0-9]+)\\), ([0-9.]+) s");
    int labels = 0;
    for (std::sregex_iterator it(run.log.begin(), run.log.end(), play), end; it != end; ++it) {
        const double x = std::stod((*it)[2]), y = std::stod((*it)[3]), t = std::stod((*it)[4]);
        const int before = static_cast<int>(std::floor((t - 1e-6) / kStep));
        const int after = static_cast<int>(std::ceil((t + 0.3) / kStep));
        if (before < 1 || after > 31) continue;
        SCOPED_TRACE(std::string((*it)[1]) + " at " + std::to_string(t) + " s");
        Picture a, b;
        ASSERT_TRUE(a.Load(Shot("s" + std::to_string(before))));
        ASSERT_TRUE(b.Load(Shot("s" + std::to_string(after))));
        // The label's middle third (the number starts some 38 units right of
        // the point), and the number itself.
        EXPECT_GE(ChangedPixels(a, b, x - 14, y, 12), 60) << "no label left of the number in " << b.path;
        EXPECT_GE(ChangedPixels(a, b, x + 48, y, 10), 30) << "no number right of the label in " << b.path;
        ++labels;
    }
    EXPECT_GE(labels, 2);
}

class SceneList : public ProgramTest {};

TEST_F(SceneList, ListNamesEveryScene) {
    const std::string out = (dir / "list.txt").string();
    ASSERT_EQ(std::system(("'" + program + "' --scene list > '" + out + "'").c_str()), 0);
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    for (const char* s : kScenes) EXPECT_NE(ss.str().find(std::string(s) + " "), std::string::npos) << s;
    const ProgramRun bad = Start("--scene nowhere --offscreen --at 1");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.Has("'nowhere' is not a test scene")) << bad.log;
    const ProgramRun mixed = Start("--scene idle --level 1-1 --offscreen --at 1");
    EXPECT_EQ(mixed.exitCode, 2);
}

}  // namespace
