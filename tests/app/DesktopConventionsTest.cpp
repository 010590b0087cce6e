// The desktop conventions, as a window would drive them: window events
// (keys, pads, focus, the close button) handed to the offscreen program at
// given frames (--events), and what each reaches, seen in the log file, the
// saved preferences and the pictures. Also the start without a display and
// an install into a temporary prefix.
#include "tests/app/GameRun.h"

#include <cctype>

namespace gamerun {
namespace {

class Desktop : public ProgramTest {
protected:
    // Writes the events ("FRAME what arg" lines) and runs with them.
    ProgramRun Run(const std::string& args, const std::string& events, const std::string& prefs = "prefs") {
        const fs::path file = dir / ("events-" + std::to_string(++runs_) + ".txt");
        std::ofstream(file) << events;
        return Start("--offscreen " + args + " --events '" + file.string() + "'", prefs);
    }
    int runs_ = 0;
};

// The level is playable from frame 27 (0.45 s); the menu's buttons take
// keys at once, the map's thumbs once the map is in (1.55 s).

TEST_F(Desktop, LosingTheFocusPausesALevelAndItStaysPausedUntilResumed) {
    struct Case {
        const char* name;
        const char* args;
        const char* events;
        bool pauses;
        double at;   // when the pause window opens
    };
    const Case cases[] = {
        {"focus lost in a level", "--level 1-1 --at 5", "120 focus lost\n180 focus gained\n", true, 2.0},
        {"minimised in a level", "--level 1-1 --at 5", "120 focus minimised\n180 focus restored\n", true, 2.0},
        // Loading ends by un-pausing: the pause waits for it.
        {"focus lost while loading", "--level 1-1 --at 3", "5 focus lost\n", true, 0.45},
        {"focus lost on the menu", "--at 3", "60 focus lost\n100 focus gained\n", false, 0},
        {"focus lost on the map", "--at 4", "10 key Return\n11 keyup Return\n150 focus lost\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Run(c.args, c.events, std::string("prefs-") + std::to_string(runs_));
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(run.Has("boot: window Pausewins open"), c.pauses) << run.log;
        // Coming back leaves the level paused: the window stays until Resume.
        EXPECT_FALSE(run.Has("boot: window Pausewins closed")) << run.log;
        if (c.pauses) {
            const auto opened = run.TimeOf("boot: window Pausewins open");
            ASSERT_TRUE(opened);
            EXPECT_NEAR(*opened, c.at, 0.05);
        }
    }
}

// Each key and pad control reaches the handler a touch would; one run each.
struct KeyCase {
    const char* name;
    const char* args;
    const char* events;
    const char* expect;    // a log line that only that handler writes
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase kKeyCases[] = {
    // The menu: the focus starts on Play; quit, ranking and settings lie to
    // its right, along the bottom.
    {"menu Enter plays", "--at 2", "10 key Return\n", "boot: sliding to the level-select map"},
    {"menu Space plays", "--at 2", "10 key Space\n", "boot: sliding to the level-select map"},
    {"menu pad A plays", "--at 2", "10 pad a\n", "boot: sliding to the level-select map"},
    {"menu arrows to ranking", "--at 2", "10 key Right\n12 key Right\n14 key Return\n", "boot: window RankWins open"},
    {"menu d-pad to settings", "--at 2", "10 pad dpright\n12 pad dpright\n14 pad dpright\n16 pad a\n",
     "boot: window SetWins open"},
    {"menu stick to settings", "--at 2", "10 stick 1,0\n12 stick 0,0\n14 stick 1,0\n16 stick 0,0\n18 stick 1,0\n20 stick 0,0\n22 pad a\n",
     "boot: window SetWins open"},
    {"menu Esc asks to quit", "--at 2", "10 key Escape\n", "boot: window QuitWins open"},
    {"menu pad B asks to quit", "--at 2", "10 pad b\n", "boot: window QuitWins open"},
    {"quit window Esc stays", "--at 3", "10 key Escape\n60 key Escape\n", "boot: window QuitWins closed"},
    // The quit window's focus starts on Stay: Esc and then Enter keeps the game.
    {"quit window Esc Enter stays", "--at 3", "10 key Escape\n60 key Return\n", "boot: window QuitWins closed"},
    {"quit window Left Enter quits", "--at 5", "10 key Escape\n60 key Left\n62 key Return\n",
     "leaving at the player's request"},
    {"settings Esc closes", "--at 3", "10 key Right\n12 key Right\n14 key Right\n16 key Return\n60 key Escape\n",
     "boot: window SetWins closed"},
    // The map.
    {"map Enter starts the level", "--at 4", "10 key Return\n120 key Return\n", "boot: sliding to the gameplay page"},
    {"map Esc to the menu", "--at 4", "10 key Return\n120 key Escape\n", "boot: sliding to the main menu"},
    {"map pad B to the menu", "--at 4", "10 key Return\n120 pad b\n", "boot: sliding to the main menu"},
    // A level.
    {"level Esc pauses", "--level 1-1 --at 3", "60 key Escape\n", "boot: window Pausewins open"},
    {"level pad Start pauses", "--level 1-1 --at 3", "60 pad start\n", "boot: window Pausewins open"},
    {"level pad B pauses", "--level 1-1 --at 3", "60 pad b\n", "boot: window Pausewins open"},
    {"pause Esc resumes", "--level 1-1 --at 3", "60 key Escape\n100 key Escape\n", "boot: window Pausewins closed"},
    // Resume on top, Restart below on the left, Menu below on the right.
    {"pause Right Enter to the map", "--level 1-1 --at 4", "60 key Escape\n100 key Right\n102 key Return\n",
     "boot: sliding to the level-select map"},
    {"pause Down Right Enter to the map", "--level 1-1 --at 4",
     "60 key Escape\n100 key Down\n101 key Right\n102 key Return\n", "boot: sliding to the level-select map"},
    {"level Space fires straight", "--level 1-1 --at 3", "60 key Space\n", "shot fired bearing 0.0"},
    {"level Enter fires", "--level 1-1 --at 3", "60 key Return\n", "shot fired bearing 0.0"},
    {"level pad A fires", "--level 1-1 --at 3", "60 pad a\n", "shot fired bearing 0.0"},
    // Held for 30 frames (0.5 s at 120 degrees a second) after a 2 degree tap.
    {"level Left held turns", "--level 1-1 --at 3", "60 key Left\n90 keyup Left\n100 key Space\n",
     "shot fired bearing -62.0"},
    {"level D held turns", "--level 1-1 --at 3", "60 key D\n90 keyup D\n100 key Space\n", "shot fired bearing 62.0"},
    {"level Down fine turn", "--level 1-1 --at 3", "60 key Down\n90 keyup Down\n100 key Space\n",
     "shot fired bearing 15.5"},
    {"level stick points", "--level 1-1 --at 3", "60 stick 1,0\n62 pad a\n", "shot fired bearing 90.0"},
    // Level 4-4 has three cannons.
    {"Tab next cannon", "--level 4-4 --at 3", "60 key Tab\n", "cannon 2 active"},
    {"Shift+Tab previous cannon", "--level 4-4 --at 3", "60 key Shift+Tab\n", "cannon 3 active"},
    {"number key cannon", "--level 4-4 --at 3", "60 key 3\n", "cannon 3 active"},
    {"pad shoulder cannon", "--level 4-4 --at 3", "60 pad rightshoulder\n", "cannon 2 active"},
};

class DesktopKeys : public Desktop, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DesktopKeys, ReachTheHandlerATouchWould) {
    const KeyCase& c = GetParam();
    const ProgramRun run = Run(c.args, c.events);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has(c.expect)) << "expected '" << c.expect << "' in\n" << run.log;
}

INSTANTIATE_TEST_SUITE_P(Keys, DesktopKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& key) {
                             std::string name;
                             for (const char* p = key.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(Desktop, TheWindowCloseButtonLeavesWithTheProgressStored) {
    // Play's release, the thumb of level 1 ... the close button while on the map.
    const ProgramRun run = Run("--at 10", "10 key Return\n150 close\n");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("window closed; progress is stored"));
    const auto closedAt = run.TimeOf("boot: level-select map shown");
    ASSERT_TRUE(closedAt);
    EXPECT_FALSE(run.Has("screenshot:")) << "the run ended at the close, not at --at";
    EXPECT_NE(Pref("logTime"), "") << "the preferences were written";
}

TEST_F(Desktop, FullScreenTogglesWithF11AndAltEnterAndIsRemembered) {
    const ProgramRun first = Run("--at 1", "10 key F11\n");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_TRUE(first.Has("desktop: full screen on"));
    EXPECT_EQ(Pref("desktopFullScreen"), "1");
    // The next start opens full screen; Alt+Enter switches it off and is no Enter for the menu.
    const ProgramRun second = Run("--at 2", "10 key Alt+Return\n");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_TRUE(second.terminal.find(", full screen") != std::string::npos) << second.terminal;
    EXPECT_TRUE(second.Has("desktop: full screen off"));
    EXPECT_FALSE(second.Has("sliding to the level-select map"));
    EXPECT_EQ(Pref("desktopFullScreen"), "0");
}

TEST_F(Desktop, SoundSettingsAreRememberedAcrossTwoStarts) {
    // Settings lie three to the right of Play; in the window the switches
    // stand in a column on the left, each volume to its switch's right.
    const char* change =
        "10 key Right\n11 key Right\n12 key Right\n13 key Return\n"   // open the settings
        "60 key Down\n62 key Return\n"        // effects off
        "64 key Up\n66 key Return\n"          // music off
        "68 key Right\n70 key Left\n72 key Left\n";   // music volume 100 -> 80
    const ProgramRun first = Run("--at 2", change);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_EQ(Pref("MusicVolume"), "80");
    EXPECT_EQ(Pref("SoundOn"), "0");
    EXPECT_EQ(Pref("MusicOn"), "0");
    EXPECT_EQ(Pref("SoundVolume"), "100");
    // The second start begins from them: one step up gives 90, not 100, and
    // the effects switch comes back on.
    const ProgramRun second = Run("--at 2", "10 key Right\n11 key Right\n12 key Right\n13 key Return\n"
                                            "60 key Down\n62 key Return\n64 key Up\n66 key Right\n68 key Right\n");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(Pref("MusicVolume"), "90");
    EXPECT_EQ(Pref("SoundOn"), "1");
    EXPECT_EQ(Pref("MusicOn"), "0");
}

TEST_F(Desktop, TheTerminalShowsOneStartLineAndTheLogFileTheRest) {
    const ProgramRun run = Run("--level 1-1 --at 3", "60 key Space\n");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("boot: level 1-1 playable")) << "progress notes are in the log file";
    EXPECT_EQ(std::count(run.terminal.begin(), run.terminal.end(), '\n'), 1) << run.terminal;
    EXPECT_EQ(run.terminal.rfind("desktop: offscreen 800x480", 0), 0u) << run.terminal;
}

TEST_F(Desktop, WithoutADisplayAWindowRunSaysSoAndExitsTwo) {
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "SDL_VIDEODRIVER=dummy",
                            "SDL_VIDEODRIVER=offscreen"}) {
        SCOPED_TRACE(env);
        const ProgramRun run = Start("--quit-after 1", "prefs", env);
        EXPECT_EQ(run.exitCode, 2) << run.terminal;
        EXPECT_NE(run.terminal.find("no display: set DISPLAY or use --offscreen"), std::string::npos) << run.terminal;
    }
}

TEST_F(Desktop, AnInstallIntoATemporaryPrefixStartsAndFindsItsAssets) {
    if (kSanitized) GTEST_SKIP() << "the plain build checks the install";
    const fs::path build = fs::path(program).parent_path().parent_path();
    const fs::path prefix = dir / "prefix";
    const std::string install = "cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "' >'" +
                                (dir / "install.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << "see " << (dir / "install.txt");
    for (const char* file : {"bin/broadside", "share/applications/broadside.desktop",
                             "share/icons/hicolor/48x48/apps/broadside.png", "share/icons/hicolor/512x512/apps/broadside.png",
                             "share/man/man6/broadside.6", "share/broadside/assets/images/btn_play.png",
                             "share/broadside/assets/sounds/music.wav"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    // Started from anywhere, without BROADSIDE_ASSETS or --assets.
    program = (prefix / "bin" / "broadside").string();
    const ProgramRun run = Start("--offscreen --screenshot '" + Shot("installed") + "' --at 0.5", "prefs",
                                 "cd / && env -u BROADSIDE_ASSETS");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_FALSE(run.Has("no assets folder")) << run.log;
    EXPECT_FALSE(run.Has("missing")) << run.log;
    Picture p;
    ASSERT_TRUE(p.Load(Shot("installed")));
    EXPECT_TRUE(Greenish(p.Map(372, 330))) << "the menu's green play button: " << p.Map(372, 330);
}

TEST_F(Desktop, MapviewHelpListsItsOptionsAndTheMaps) {
    const fs::path mapview = fs::path(program).parent_path().parent_path() / "tools" / "mapview" / "broadside-mapview";
    const std::string out = (dir / "help.txt").string();
    ASSERT_EQ(std::system(("'" + mapview.string() + "' --help >'" + out + "'").c_str()), 0);
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    for (const char* text : {"--preview MAP", "--preview-levels", "--dump-map", "--check", "crossbones", "ye_death_spiral"})
        EXPECT_NE(ss.str().find(text), std::string::npos) << text << " in\n" << ss.str();
}

}  // namespace
}  // namespace gamerun
