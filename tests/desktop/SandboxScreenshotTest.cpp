// The broadside program run offscreen: screenshots of the sandbox on screens
// of several shapes, probed where the screen fit must put the edge pins, and
// the command line's answer to bad arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sdl/SdlRenderer.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string err;
};

class BroadsideProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The build folder: $BROADSIDE_BIN, else the one this test program sits in (<build>/tests).
        const char* bin = std::getenv("BROADSIDE_BIN");
        const fs::path build = bin && *bin ? fs::path(bin) : fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        program = (build / "app" / "broadside").string();
        ASSERT_TRUE(fs::exists(program)) << "the broadside program is not built at " << program;
        dir = fs::temp_directory_path() /
              ("broadside-shot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    RunResult Start(const std::string& args) {
        const std::string errFile = (dir / "stderr.txt").string();
        const std::string cmd = "'" + program + "' " + args + " --prefs '" + (dir / "prefs").string() + "' >/dev/null 2>'" +
                                errFile + "'";
        int status = std::system(cmd.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The terminal has the start line and warnings; the log file every line.
        for (const fs::path& file : {fs::path(errFile), dir / "prefs" / "broadside.log"}) {
            std::ifstream in(file);
            std::stringstream ss;
            ss << in.rdbuf();
            r.err += ss.str();
        }
        return r;
    }
    std::string program;
    fs::path dir;
};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// Where the fit puts design points on a screen of this shape, worked out
// independently of the game: the visible design width and the letterboxed
// viewport.
struct Fit {
    double visibleW, vx, vy, vw, vh;
    Fit(int sw, int sh) {
        const double r = double(sh) / sw;
        visibleW = r <= 0.6 ? 800 : (r > 0.68 ? 480 / 0.68 : 480.0 * sw / sh);
        const double aspect = visibleW / 480;
        vw = sw;
        vh = sw / aspect;
        if (vh > sh) {
            vh = sh;
            vw = sh * aspect;
        }
        vx = (sw - std::lround(vw)) / 2;
        vy = (sh - std::lround(vh)) / 2;
    }
    int Px(double x) const { return static_cast<int>(vx + x / visibleW * vw); }
    int Py(double y) const { return static_cast<int>(vy + y / 480 * vh); }
};

TEST_F(BroadsideProgram, SandboxScreenshotsShowTheFitOnEveryShape) {
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, magenta{255, 0, 255}, black{0, 0, 0};
    struct Shape {
        int w, h;
        const char* what;
    } shapes[] = {
        {800, 480, "5:3, the design shape"},
        {960, 640, "3:2, cropped on the right"},
        {1024, 768, "4:3, cropped and letterboxed top and bottom"},
        {1280, 600, "wider than 5:3, bars left and right"},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        const std::string png = (dir / ("sandbox-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png")).string();
        RunResult run = Start("--sandbox --offscreen --size " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                        " --screenshot '" + png + "' --at 1");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("screenshot: " + png + " at 1.000 s"), std::string::npos) << run.err;

        int w = 0, h = 0;
        std::vector<uint8_t> px;
        ASSERT_TRUE(platform::desktop::ReadPngRgba(png, w, h, px));
        ASSERT_EQ(w, s.w);
        ASSERT_EQ(h, s.h);
        auto at = [&](int x, int y) {
            size_t i = (size_t(y) * w + x) * 4;
            return Rgb{px[i], px[i + 1], px[i + 2]};
        };
        const Fit fit(s.w, s.h);
        // Left pin at the visible left edge; right pin 8 units in from the visible right edge.
        EXPECT_EQ(at(fit.Px(8), fit.Py(240)), red);
        EXPECT_EQ(at(fit.Px(fit.visibleW - 8), fit.Py(240)), blue);
        // The top pin marks the middle of the visible area, where the cropped content is centred.
        EXPECT_EQ(at(fit.Px(fit.visibleW / 2), fit.Py(14)), magenta);
        EXPECT_EQ(fit.Px(fit.visibleW / 2), s.w / 2);
        // The pin at the design area's own right edge shows only when nothing is cropped.
        const Rgb edge = at(std::min(s.w - 2, fit.Px(792)), fit.Py(400));
        if (fit.visibleW >= 800)
            EXPECT_EQ(edge, green);
        else
            EXPECT_NE(edge, green);
        // Bars: black outside the viewport, the sea inside it.
        const int vx = static_cast<int>(fit.vx), vy = static_cast<int>(fit.vy);
        if (vy > 2) {
            EXPECT_EQ(at(s.w / 2, vy / 2), black);
            EXPECT_EQ(at(s.w / 2, s.h - 1 - vy / 2), black);
        }
        if (vx > 2) {
            EXPECT_EQ(at(vx / 2, s.h / 2), black);
            EXPECT_EQ(at(s.w - 1 - vx / 2, s.h / 2), black);
        }
        EXPECT_NE(at(vx + 3, vy + 3), black);
        EXPECT_NE(at(s.w - vx - 4, s.h - vy - 4), black);
    }
}

TEST_F(BroadsideProgram, SameSeedSameTimeSamePicture) {
    const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
    ASSERT_EQ(Start("--sandbox --offscreen --balls 200 --screenshot '" + a + "' --at 0.5").exitCode, 0);
    ASSERT_EQ(Start("--sandbox --offscreen --balls 200 --screenshot '" + b + "' --at 0.5").exitCode, 0);
    int w1, h1, w2, h2;
    std::vector<uint8_t> p1, p2;
    ASSERT_TRUE(platform::desktop::ReadPngRgba(a, w1, h1, p1));
    ASSERT_TRUE(platform::desktop::ReadPngRgba(b, w2, h2, p2));
    EXPECT_TRUE(p1 == p2);
}

TEST_F(BroadsideProgram, BadArgumentsGiveOneLineAndExitCodeTwo) {
    const char* cases[] = {
        "--no-such-option --offscreen",
        "--offscreen --size",
        "--offscreen --size 0x0",
        "--offscreen --size 800by480",
        "--at soon --offscreen",
        "--at -1 --offscreen",
        "--offscreen --screenshot x.png",
        "--at 2",
        "--offscreen --balls many",
        "--offscreen --sandbox=yes",
        "--offscreen --seed -4",
        // Numbers are all of the text, decimal and within their stated range.
        "--offscreen --size ' 800x480'",
        "--offscreen --size '800x 480'",
        "--offscreen --size 0x320x240",
        "--offscreen --size 100000x100000",
        "--offscreen --size 8192x8192",
        "--offscreen --seed ' 5'",
        "--offscreen --seed 0x10",
        "--offscreen --balls 0x10",
        "--offscreen --balls ' 3'",
        "--at inf --offscreen",
        "--at nan --offscreen",
        "--at ' 1' --offscreen",
        "--quit-after 1e999",
        "--quit-after -1",
        // A value's control bytes never reach the terminal: still one line.
        "--offscreen --balls \"$(printf 'a\\nb\\033[2J')\"",
        "--offscreen --level \"$(printf '1-1\\n2-2')\"",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        RunResult run = Start(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.rfind("broadside: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find('\033'), std::string::npos) << run.err;
    }
    RunResult help = Start("--help");
    EXPECT_EQ(help.exitCode, 0);
}

}  // namespace
