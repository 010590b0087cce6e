// The game run as the other platform (--platform other, or the stored
// "Platform" setting): the rate and recommend popups open on the menu and
// over a paused level, they are answered with taps, and the answers are
// saved and hold after a restart. The popup's buttons answer during its
// pop-in already.
#include "platform/sdl/FilePreferences.h"
#include "tests/app/GameRun.h"

namespace {

using namespace gamerun;

// Seeds whose menu draw asks for the rate popup (4) and for the recommendation (1).
constexpr int kRateSeed = 4;
constexpr int kRecommendSeed = 1;

// Where the popup over the menu puts its buttons (design points): the rows
// stack down from the page's centre and are lifted by 100.
constexpr double kLikeY = 239.5, kNoLikeY = 274.5, kRateCloseY = 312;
constexpr double kThanksCloseY = 242;
constexpr double kViewY = 279.5;

class OtherPlatform : public ProgramTest {
protected:
    // The settings the host leaves in the store; this run's start is the fifth.
    void Settings(const std::string& prefsName, bool viaStore) {
        fs::create_directories(dir / prefsName);
        platform::MemoryLog log;
        platform::desktop::FilePreferences prefs((dir / prefsName / "prefs.txt").string(), log);
        prefs.SetString("RateAppId", "broadside.test");
        prefs.SetString("tujian_appId", "friend.app");
        prefs.SetString("tujian_icon", "friend");
        prefs.SetString("ServerHost", "http://127.0.0.1:1/");   // nothing listens: the icon fails at once
        prefs.SetInt("tuijian_Rate", 10);
        prefs.SetInt("logTime", 4);
        if (viaStore) prefs.SetInt("Platform", 1);
    }
    std::string Taps(const std::string& name, std::initializer_list<std::pair<int, double>> taps) {
        const fs::path file = dir / (name + ".txt");
        std::ofstream out(file);
        for (auto [frame, y] : taps)
            out << frame << " down 400 " << y << "\n" << frame + 2 << " up 400 " << y << "\n";
        return file.string();
    }
};

TEST_F(OtherPlatform, RateAnsweredNoLikeShowsTheThanksNoteAndIsSavedForGood) {
    Settings("prefs", false);
    const std::string taps = Taps("taps", {{60, kNoLikeY}, {150, kThanksCloseY}});
    const ProgramRun run = Start("--offscreen --platform other --seed " + std::to_string(kRateSeed) + " --input '" + taps +
                                 "' --shot 0.9:'" + Shot("rate") + "' --shot 2.2:'" + Shot("thanks") + "' --shot 3.4:'" +
                                 Shot("menu") + "' --at 3.5");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("as the other platform")) << run.log;
    const auto rate = run.TimeOf("boot: rate popup open over the main menu");
    const auto thanks = run.TimeOf("boot: thanks popup open over the main menu");
    ASSERT_TRUE(rate && thanks) << run.log;
    EXPECT_LT(*rate, 0.1);
    EXPECT_GT(*thanks, 1.0);
    EXPECT_LT(*thanks, 1.6) << "the thanks note follows the rate popup's pop-out";
    EXPECT_EQ(Pref("Rated"), "1");

    Picture r, t, m;
    ASSERT_TRUE(r.Load(Shot("rate")));
    ASSERT_TRUE(t.Load(Shot("thanks")));
    ASSERT_TRUE(m.Load(Shot("menu")));
    EXPECT_GT(r.DifferenceInScreenBox(m, 300, 150, 500, 320), 25) << "no rate popup in " << r.path;
    EXPECT_GT(t.DifferenceInScreenBox(m, 300, 150, 500, 250), 25) << "no thanks note in " << t.path;
    EXPECT_GT(r.DifferenceInScreenBox(t, 300, 255, 500, 330), 15) << "the two popups look alike";

    // A restart asks for the rate popup again (same draw): it stays shut.
    const ProgramRun again = Start("--offscreen --platform other --seed " + std::to_string(kRateSeed) + " --at 1");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_FALSE(again.Has("popup open")) << again.log;
}

TEST_F(OtherPlatform, ButtonsAnswerDuringThePopIn) {
    Settings("prefs", true);   // the platform from the store this time
    const std::string taps = Taps("taps", {{8, kLikeY}});
    const ProgramRun run = Start("--offscreen --seed " + std::to_string(kRateSeed) + " --input '" + taps + "' --at 1.5");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto closed = run.TimeOf("boot: popup closed");
    ASSERT_TRUE(closed) << run.log;
    EXPECT_LT(*closed, 0.7) << "tapped at 0.15 s, inside the 0.4 s pop-in; then a 0.4 s pop-out";
    EXPECT_FALSE(run.Has("thanks popup open")) << "\"like\" is thanked by nobody";
    EXPECT_EQ(Pref("Rated"), "1");
}

TEST_F(OtherPlatform, RecommendationTakenIsNotOfferedAgainAndOneIconLineIsLogged) {
    Settings("prefs", false);
    const std::string taps = Taps("taps", {{60, kViewY}});
    const ProgramRun run = Start("--offscreen --platform other --seed " + std::to_string(kRecommendSeed) + " --input '" +
                                 taps + "' --at 1.5");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("boot: recommend popup open over the main menu")) << run.log;
    EXPECT_TRUE(run.Has("boot: popup closed")) << run.log;
    EXPECT_EQ(Pref("friend.app_tui"), "1");
    EXPECT_EQ(Pref("Rated"), "");
    // The icon server refused: one line, and the popup answered all the same.
    size_t lines = 0;
    for (size_t at = run.log.find("error :"); at != std::string::npos; at = run.log.find("error :", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << run.log;

    const ProgramRun again = Start("--offscreen --platform other --seed " + std::to_string(kRecommendSeed) + " --at 1");
    EXPECT_FALSE(again.Has("recommend popup open")) << again.log;
}

TEST_F(OtherPlatform, PausingALevelOffersAPopupAndThePhoneHostNeverDoes) {
    Settings("prefs", false);
    // The header's pause button at design (770, 25).
    const fs::path file = dir / "pause.txt";
    {
        std::ofstream out(file);
        out << "120 down 770 25\n122 up 770 25\n";
    }
    const ProgramRun run =
        Start("--offscreen --platform other --seed 3 --level 1-2 --input '" + file.string() + "' --at 3");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("popup open over the gameplay page")) << run.log;

    Settings("phone", false);
    const ProgramRun phone = Start("--offscreen --seed 3 --level 1-2 --input '" + file.string() + "' --at 3", "phone");
    ASSERT_EQ(phone.exitCode, 0) << phone.log;
    EXPECT_FALSE(phone.Has("popup open")) << phone.log;
    EXPECT_FALSE(phone.Has("as the other platform"));
}

}  // namespace
