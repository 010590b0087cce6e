#pragma once
// Helpers for the tests that run the broadside program offscreen: one run of
// the program with its log and pictures, and the pictures read back and
// probed at design points.
//
// Points come in two kinds. Screen points are the page's design coordinates
// as the camera shows them (0 ... visible width across, 0 ... 480 down).
// Map points are where the 800 x 480 layout puts things; on a screen
// narrower than 5:3 the crop moves content placed from them left by `crop`.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlRenderer.h"

namespace gamerun {

namespace fs = std::filesystem;

// Built with AddressSanitizer, where a run of the program takes several
// times as long: the tests leave their repeats on other screen shapes to the
// plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// --- Colours

struct Rgb {
    int r = 0, g = 0, b = 0;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline bool Near(const Rgb& a, const Rgb& b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
inline bool Reddish(const Rgb& c) { return c.r >= 90 && c.r - c.g >= 50 && c.r - c.b >= 50; }
// `c` is `ref` seen through a dark veil: every channel 35 ... 85 % of it.
inline bool DimmedFrom(const Rgb& c, const Rgb& ref) {
    auto part = [](int v, int of) { return v >= of * 35 / 100 - 3 && v <= of * 85 / 100 + 3; };
    return part(c.r, ref.r) && part(c.g, ref.g) && part(c.b, ref.b) && ref.r + ref.g + ref.b > 60;
}
inline bool Greenish(const Rgb& c) { return c.g >= 90 && c.g - c.r >= 45 && c.g - c.b >= 45; }

// A ball's body: a strongly saturated red, green or blue. The sea, the wood,
// the sand and the gold stars along the tracks are none of these (so neither
// are the yellow balls: probes pick places where other colours roll).
inline bool BallColoured(const Rgb& c) {
    const int mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    if (mx < 100 || (mx - mn) * 100 < 45 * mx) return false;
    const double d = mx - mn;
    double hue;
    if (mx == c.r) hue = std::fmod(60.0 * (c.g - c.b) / d + 360.0, 360.0);
    else if (mx == c.g) hue = 60.0 * (c.b - c.r) / d + 120.0;
    else hue = 60.0 * (c.r - c.g) / d + 240.0;
    return hue < 20 || hue >= 330 || (hue >= 90 && hue <= 160) || (hue >= 200 && hue <= 250);
}

// --- Screen fit, worked out independently of the game

struct Fit {
    // visibleW x visibleH design units show; the page's point (0, 0) lies
    // `left` and `top` units right of and below the screen's corner (left is
    // negative on screens wider than 5:3, top on screens taller than the
    // fitted shape).
    // The header keeps to the screen's top edge: on a screen taller than the
    // design it sits `header` units (negative) above design y 0.
    double visibleW = 800, visibleH = 480, crop = 0, left = 0, top = 0, header = 0, vx = 0, vy = 0, vw = 800, vh = 480;
    Fit() = default;
    Fit(int sw, int sh) {
        const double r = double(sh) / sw;
        const double shape = std::clamp(double(sw) / sh, 1.25, 2.7);
        if (r <= 0.6) {
            visibleW = 480 * shape;
            visibleH = 480;
            left = -(visibleW - 800) / 2;
        } else {
            visibleW = r > 0.68 ? 480 / 0.68 : 480.0 * sw / sh;
            visibleH = std::max(480.0, visibleW / shape);
            crop = (800 - visibleW) / 2;
        }
        top = -(visibleH - 480) / 2;
        header = std::min(0.0, top);
        const double aspect = visibleW / visibleH;
        vw = sw;
        vh = sw / aspect;
        if (vh > sh) {
            vh = sh;
            vw = sh * aspect;
        }
        vx = std::floor((sw - std::lround(vw)) / 2.0);
        vy = std::floor((sh - std::lround(vh)) / 2.0);
    }
    double Px(double x) const { return vx + (x - left) / visibleW * vw; }
    double Py(double y) const { return vy + (y - top) / visibleH * vh; }
    double Scale() const { return vw / visibleW; }   // pixels per design unit
};

// --- One picture

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Fit fit;
    std::string path;

    bool Load(const std::string& file) {
        path = file;
        if (!platform::desktop::ReadPngRgba(file, w, h, px) || w <= 0 || h <= 0) return false;
        fit = Fit(w, h);
        return true;
    }
    Rgb Pixel(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const size_t i = (size_t(y) * w + x) * 4;
        return Rgb{px[i], px[i + 1], px[i + 2]};
    }
    // The mean colour of a patch of (2 r + 1)^2 pixels round a screen point.
    Rgb Screen(double x, double y, int r = 2) const {
        const int cx = static_cast<int>(fit.Px(x)), cy = static_cast<int>(fit.Py(y));
        long sr = 0, sg = 0, sb = 0, n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx, ++n) {
                const Rgb c = Pixel(cx + dx, cy + dy);
                sr += c.r;
                sg += c.g;
                sb += c.b;
            }
        return Rgb{int(sr / n), int(sg / n), int(sb / n)};
    }
    Rgb Map(double x, double y, int r = 2) const { return Screen(x - fit.crop, y, r); }
    // A point of the header strip (design y 0 ... 50 as laid out on 5:3).
    Rgb Header(double x, double y, int r = 2) const { return Screen(x, y + fit.header, r); }

    // Share (0 ... 1) of the pixels in a box of map points that `pred` accepts.
    template <class Pred>
    double ShareInMapBox(double x0, double y0, double x1, double y1, Pred pred) const {
        const int px0 = static_cast<int>(fit.Px(x0 - fit.crop)), px1 = static_cast<int>(fit.Px(x1 - fit.crop));
        const int py0 = static_cast<int>(fit.Py(y0)), py1 = static_cast<int>(fit.Py(y1));
        long hit = 0, n = 0;
        for (int y = std::max(0, py0); y < std::min(h, py1); ++y)
            for (int x = std::max(0, px0); x < std::min(w, px1); ++x, ++n)
                if (pred(Pixel(x, y))) ++hit;
        return n ? double(hit) / double(n) : 0;
    }
    double BallShare(double x0, double y0, double x1, double y1) const {
        return ShareInMapBox(x0, y0, x1, y1, BallColoured);
    }
    // Mean difference per channel from another picture of the same size over
    // a box of screen points (how much a display changed between two shots).
    double DifferenceInScreenBox(const Picture& o, double x0, double y0, double x1, double y1) const {
        if (o.w != w || o.h != h) return 255;
        long sum = 0, n = 0;
        for (int y = static_cast<int>(fit.Py(y0)); y < static_cast<int>(fit.Py(y1)); ++y)
            for (int x = static_cast<int>(fit.Px(x0)); x < static_cast<int>(fit.Px(x1)); ++x, ++n) {
                const Rgb a = Pixel(x, y), b = o.Pixel(x, y);
                sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            }
        return n ? double(sum) / double(3 * n) : 0;
    }
};

// --- The program

struct ProgramRun {
    int exitCode = -1;
    // The run's log: its log file (every line, progress notes too) when the
    // run got as far as opening it, else what it wrote to the terminal.
    std::string log;
    std::string terminal;   // what the program wrote to stderr
    std::string command;

    bool Has(const std::string& text) const { return log.find(text) != std::string::npos; }
    // The game time (seconds) of the first log line matching `pattern`, a
    // regular expression for the text before " at S s".
    std::optional<double> TimeOf(const std::string& pattern) const {
        std::smatch m;
        const std::regex re(pattern + "[^\\n]* at ([0-9.]+) s");
        if (!std::regex_search(log, m, re)) return std::nullopt;
        return std::stod(m[1]);
    }
    // The first number after `before` on a line of the log (-1 when absent).
    long NumberAfter(const std::string& before) const {
        const size_t at = log.find(before);
        if (at == std::string::npos) return -1;
        return std::strtol(log.c_str() + at + before.size(), nullptr, 10);
    }
};

// Removes the run folders ("broadside-run-PID-...") that test processes no
// longer running left in `tmp` (those of failed tests, kept for a look until
// the next test run); a live process's folders are left alone. Returns how
// many went.
inline int SweepStaleRunFolders(const fs::path& tmp) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        static const std::string kPrefix = "broadside-run-";
        if (name.rfind(kPrefix, 0) != 0) continue;
        char* after = nullptr;
        const long pid = std::strtol(name.c_str() + kPrefix.size(), &after, 10);
        if (pid <= 0 || !after || *after != '-') continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;   // still running
        std::error_code gone;
        fs::remove_all(it->path(), gone);
        if (!gone) ++removed;
    }
    return removed;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        SweepStaleRunFolders(fs::temp_directory_path());
        // The build folder: $BROADSIDE_BIN, else the one this test program sits in (<build>/tests).
        const char* bin = std::getenv("BROADSIDE_BIN");
        const fs::path build =
            bin && *bin ? fs::path(bin) : fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        program = (build / "app" / "broadside").string();
        ASSERT_TRUE(fs::exists(program)) << "the broadside program is not built at " << program;
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::temp_directory_path() / ("broadside-run-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Pictures of a failed test stay for a look, with the logs of its runs
        // (those of every test with BROADSIDE_KEEP_RUNS set).
        if (dir.empty()) return;
        const char* keep = std::getenv("BROADSIDE_KEEP_RUNS");
        if (keep && *keep) {
            std::printf("pictures and logs kept in %s\n", dir.c_str());
            return;
        }
        if (!HasFailure()) {
            fs::remove_all(dir);
            return;
        }
        for (const std::string& log : logs_) std::printf("%s\n", log.c_str());
        std::printf("pictures and logs kept in %s\n", dir.c_str());
    }
    // The touch logs and other files committed beside the tests.
    static fs::path Data(const std::string& name) {
        return fs::path(__FILE__).parent_path().parent_path() / "data" / name;
    }
    std::string Shot(const std::string& name) const { return (dir / (name + ".png")).string(); }
    // Runs the program with `args` and the run's own preference folder
    // (`env`: variable settings put before the command, "A=1 B=").
    ProgramRun Start(const std::string& args, const std::string& prefsName = "prefs", const std::string& env = "") {
        const std::string errFile = (dir / "log.txt").string();
        ProgramRun r;
        r.command = "'" + program + "' " + args + " --prefs '" + (dir / prefsName).string() + "'";
        // A run starts a new log file (the old one moves aside): a file with
        // another inode than before is this run's.
        const fs::path logFile = dir / prefsName / "broadside.log";
        auto inode = [](const fs::path& file) -> long long {
            struct stat st {};
            return ::stat(file.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1;
        };
        const long long inodeBefore = inode(logFile);
        const int status = std::system((env + " " + r.command + " >/dev/null 2>'" + errFile + "'").c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        auto read = [](const fs::path& file) {
            std::ifstream in(file);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        };
        r.terminal = read(errFile);
        const long long inodeAfter = inode(logFile);
        r.log = inodeAfter >= 0 && inodeAfter != inodeBefore ? read(logFile) : r.terminal;
        logs_.push_back("--- " + r.command + "\n" + r.log);
        std::ofstream keep(dir / ("log-" + std::to_string(logs_.size()) + ".txt"));
        keep << logs_.back();
        return r;
    }
    // The saved preferences of a run: the value of the line "KIND KEY VALUE".
    std::string Pref(const std::string& key, const std::string& prefsName = "prefs") const {
        std::ifstream in(dir / prefsName / "prefs.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            std::string kind, k, value;
            if (ls >> kind >> k && k == key) {
                std::getline(ls >> std::ws, value);
                return value;
            }
        }
        return "";
    }

    std::string program;
    fs::path dir;

private:
    std::vector<std::string> logs_;
};

// The "# expect: NAME VALUE ..." line of a touch log (tests/data/make-logs.sh
// writes it): game times and frames of the recorded run, by name.
inline std::map<std::string, double> Expected(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    std::map<std::string, double> out;
    while (std::getline(in, line)) {
        if (line.rfind("# expect:", 0) != 0) continue;
        std::istringstream ls(line.substr(9));
        std::string name;
        double value = 0;
        while (ls >> name >> value) out[name] = value;
    }
    return out;
}

// The parts of a "|"-joined list.
inline std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '|')) parts.push_back(part);
    return parts;
}

}  // namespace gamerun
