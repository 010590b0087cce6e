// How long the software renderer takes per frame of real play: level 15-7
// played by the bot (seed 7) and the main menu standing still, drawn through
// SdlRenderer::Draw offscreen (the rasteriser, as in a window without a GPU).
//
// The frames are taken once from an offscreen run of the game (its draw list
// and view before every frame), then replayed in order into one renderer, so
// whatever the renderer keeps from one frame to the next counts as it does on
// screen. Figures: time per frame, quads per frame.
//   BM_RasterLevel/1280x800, /800x480   15-7, 10 s to 12 s after the start
//   BM_RasterMenu/1280x800              the main menu, 3 s to 5 s
// And whole frames as the offscreen game runs them (the game's frame,
// collecting and sorting the draw list, drawing), timed while the run goes,
// one benchmark iteration a frame (the mean is over the 120 frames; the
// median of repetitions is the figure to quote):
//   BM_FrameLevel/1280x800, /800x480    15-7, the 120 frames from 10 s on
//   BM_FrameMenu/1280x800               the main menu, the 120 frames from 3 s on
// Assets come from the build's assets folder ($BROADSIDE_ASSETS overrides).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

struct Frame {
    platform::ViewInfo view;
    std::vector<platform::DrawItem> items;
    std::vector<std::string> textures;  // the items' names (the lists point into these)
};

std::string AssetsDir() {
    if (const char* env = std::getenv("BROADSIDE_ASSETS"); env && *env) return env;
    return BROADSIDE_BUILD_ASSETS;
}

// Frames of a game run from `from` to `to` seconds (at most 60 a second).
std::vector<Frame> Capture(int w, int h, const std::string& level, double from, double to) {
    char prefs[] = "/tmp/broadside-rasterbench.XXXXXX";
    if (!mkdtemp(prefs)) return {};
    platform::desktop::DesktopConfig config;
    config.offscreen = true;
    config.width = w;
    config.height = h;
    config.at = to;
    config.prefsDir = prefs;
    config.assetsDir = AssetsDir();
    config.seed = 7;
    boot::GameArgs args;
    args.level = level;
    args.bot = !level.empty();
    std::vector<Frame> frames;
    {
        // The game's class-wide state starts fresh, as in a new process.
        GameData::Reset();
        LevelConfig::Reset();
        CoordinateSystem::Reset();
        ScreenAdaptation::ResetStatics();
        platform::desktop::DesktopApp app(config);
        if (!app.Init()) return {};
        boot::GameBoot game(app, args);
        std::string why;
        if (!game.Start(why)) return {};
        auto inner = app.beforeFrame;
        app.beforeFrame = [&](platform::Engine& engine) {
            if (engine.Now() >= from - 1e-9) {
                Frame f;
                engine.CollectDrawList(f.items);
                f.view = engine.camera().View();
                f.textures.reserve(f.items.size());
                for (auto& item : f.items) f.textures.emplace_back(item.texture);
                for (size_t i = 0; i < f.items.size(); ++i) f.items[i].texture = f.textures[i];
                frames.push_back(std::move(f));
            }
            if (inner) inner(engine);
        };
        game.Finish(app.Run());
    }
    std::system((std::string("rm -rf ") + prefs).c_str());
    return frames;
}

const std::vector<Frame>& Frames(int w, int h, const std::string& level, double from, double to) {
    static std::map<std::string, std::vector<Frame>> cache;
    const std::string key = level + "@" + std::to_string(w) + "x" + std::to_string(h);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Capture(w, h, level, from, to)).first;
    return it->second;
}

void Replay(benchmark::State& state, const std::vector<Frame>& frames, int w, int h) {
    if (frames.empty()) {
        state.SkipWithError("no frames (assets missing?)");
        return;
    }
    platform::MemoryLog log;
    auto renderer = platform::desktop::SdlRenderer::Offscreen(w, h, AssetsDir(), log);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    // Every texture loaded before the clock starts.
    for (const Frame& f : frames) renderer->Draw(f.view, f.items);
    size_t i = 0, quads = 0;
    for (auto _ : state) {
        const Frame& f = frames[i];
        renderer->Draw(f.view, f.items);
        quads += f.items.size();
        i = (i + 1) % frames.size();
    }
    state.counters["quads"] = benchmark::Counter(static_cast<double>(quads), benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

void BM_RasterLevel(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Replay(state, Frames(w, h, "15-7", 10, 12), w, h);
}
BENCHMARK(BM_RasterLevel)->Args({1280, 800})->Args({800, 480})->Unit(benchmark::kMicrosecond);

void BM_RasterMenu(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Replay(state, Frames(w, h, "", 3, 5), w, h);
}
BENCHMARK(BM_RasterMenu)->Args({1280, 800})->Unit(benchmark::kMicrosecond);

// Wall time of every frame of an offscreen game run from `from` to `to`
// seconds: from one frame's start to the next one's, so everything the run
// does per frame counts.
std::vector<double> TimeFrames(int w, int h, const std::string& level, double from, double to) {
    char prefs[] = "/tmp/broadside-framebench.XXXXXX";
    if (!mkdtemp(prefs)) return {};
    platform::desktop::DesktopConfig config;
    config.offscreen = true;
    config.width = w;
    config.height = h;
    config.at = to;
    config.prefsDir = prefs;
    config.assetsDir = AssetsDir();
    config.seed = 7;
    boot::GameArgs args;
    args.level = level;
    args.bot = !level.empty();
    std::vector<double> seconds;
    {
        GameData::Reset();
        LevelConfig::Reset();
        CoordinateSystem::Reset();
        ScreenAdaptation::ResetStatics();
        platform::desktop::DesktopApp app(config);
        if (!app.Init()) return {};
        boot::GameBoot game(app, args);
        std::string why;
        if (!game.Start(why)) return {};
        auto inner = app.beforeFrame;
        std::chrono::steady_clock::time_point last;
        bool timing = false;
        app.beforeFrame = [&](platform::Engine& engine) {
            const auto now = std::chrono::steady_clock::now();
            if (timing) seconds.push_back(std::chrono::duration<double>(now - last).count());
            timing = engine.Now() >= from - 1e-9;
            last = now;
            if (inner) inner(engine);
        };
        game.Finish(app.Run());
    }
    std::system((std::string("rm -rf ") + prefs).c_str());
    return seconds;
}

// One iteration a frame of a fresh run (each repetition plays it again).
void RunFrames(benchmark::State& state, const std::string& level, double from) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<double> frames = TimeFrames(w, h, level, from, from + 2);
    if (frames.empty()) {
        state.SkipWithError("the game did not start (assets missing?)");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        state.SetIterationTime(frames[i]);
        i = (i + 1) % frames.size();
    }
    std::vector<double> sorted = frames;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2] * 1e6;
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

void BM_FrameLevel(benchmark::State& state) { RunFrames(state, "15-7", 10); }
BENCHMARK(BM_FrameLevel)->Args({1280, 800})->Args({800, 480})->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameMenu(benchmark::State& state) { RunFrames(state, "", 3); }
BENCHMARK(BM_FrameMenu)->Args({1280, 800})->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
