#pragma once
// --- The browser run
// Owns everything a run in a web page needs besides the game itself: SDL on
// the page's canvas, the renderer (SDL's GPU renderer on WebGL), sound
// through SDL2_mixer, the preference file in the browser's persistent
// storage, the log (the browser console), the picture downloader (the
// browser's fetch) and the Engine.
//
// The frame loop runs on the browser's own clock (requestAnimationFrame,
// through emscripten_set_main_loop): per animation frame, SDL events (mouse
// and touch, one finger followed at a time) -> Engine::FrameAndDraw ->
// present. The page tells the run what happens to it (broadside-page.js):
//   hidden / shown        -> SetApplicationPaused, sound paused, clock stopped
//   portrait / landscape  -> frames and clock stop while the turn screen shows,
//                            and the game pauses (a level's pause window opens)
//   first touch           -> the sound opens (UnlockSound; before it, sounds
//                            are dropped quietly)
//   safe area             -> the controls keep inside the notch's insets
//   resized               -> the canvas takes the new viewport at the device's
//                            pixel ratio, SetScreenSize
//
// Exact-replay runs (a touch log from the page's address) use the fixed
// 1/60 s clock: one game frame per 1/60 s of page time, the last of them
// drawn in each animation frame.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdl/FilePreferences.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPads.h"
#include "platform/sdl/SdlPointer.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/web/FetchPictureDownloader.h"
#include "platform/web/WebLog.h"
#include "platform/web/WebStorage.h"

struct SDL_Window;
union SDL_Event;

namespace platform::web {

struct WebConfig {
    std::string assetsDir = "/assets";   // the packed assets in the page's file system
    std::string dataDir = "/data";       // persistent storage (mounted by the page)
    std::optional<uint64_t> seed;        // none: the time
    bool fixedStep = false;              // exact replays: 1/60 s per frame
};

// Game time: the page's clock (milliseconds since it opened), less the time
// spent hidden or turned to portrait.
class PageClock : public Clock {
public:
    PageClock();
    double Now() const override;
    void SetStopped(bool stopped);

private:
    double start_ = 0, stoppedTotal_ = 0, stoppedAt_ = -1;
};

class WebApp {
public:
    explicit WebApp(WebConfig config);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Opens everything. False when the run cannot go on (the reason is logged).
    bool Init();
    // Hands the frame loop to the browser and returns.
    void Start();

    Engine& engine() { return *engine_; }
    Log& log() { return log_; }
    const std::string& lastLogLine() const { return log_.lastLine(); }
    desktop::SdlRenderer& renderer() { return *renderer_; }
    desktop::SdlAudio& audio() { return *audio_; }
    const WebConfig& config() const { return config_; }
    static constexpr double kFixedStep = ::platform::kFixedStep;
    // The one run of the page (the page's calls reach it through this).
    static WebApp* Current() { return current_; }

    // Called before every frame (input players, tests).
    std::function<void(Engine&)> beforeFrame;
    // Called after every frame drawn (the game's own progress figures).
    std::function<void()> afterFrame;
    // Adds the game's own figures to Stats() (members of a JSON object).
    std::function<void(std::string& json)> gameStats;
    // True while the game shows a page where only decoration moves by
    // itself (menus, the map); not in play. On such a page, with no touch
    // for a while, small changes are painted at kDecorationFps at most.
    std::function<bool()> quietPage;
    static constexpr double kDecorationFps = 2.5;
    static constexpr double kQuietAfterInputMs = 1500;
    static constexpr double kQuietFps = 10;   // frames a second of such a page
    // Quiet-page frames on (the default) or off (every change painted at
    // once, each on a cleared canvas: the figures of before, side by side).
    void SetQuietFrames(bool on) {
        quietFrames_ = on;
        if (renderer_) renderer_->SetClearAlways(!on);
    }

    // --- What the page tells the run
    void SetHidden(bool hidden);
    void SetPortrait(bool portrait);
    void Resize(int cssWidth, int cssHeight);
    // A picture that was not there at start (loaded later) is now in the
    // file system: draw it from now on.
    void AssetArrived(const std::string& name);
    // The page's safe area (notch, rounded corners), CSS pixels from each edge.
    void SetSafeArea(float left, float top, float right, float bottom);
    // The controls taking touches now (JSON, CSS pixels) and what a touch at
    // a CSS pixel would go to (tests measure the finger sizes with them).
    std::string TouchTargets() const;
    std::string TargetAt(float cssX, float cssY);
    // The pictures with words drawn now, with their smallest letters' cap
    // height in CSS pixels (JSON; the art baker's text.txt tells the letters).
    std::string DrawnText();
    // The first touch: the sound may start now.
    void UnlockSound();
    // The page's counters, one JSON object.
    std::string Stats() const;
    // When the first frame was drawn, milliseconds since the page opened (-1: not yet).
    double firstFrameMs() const { return firstFrameMs_; }

private:
    static void FrameThunk(void* self);
    void Frame();
    void HandleEvent(const SDL_Event& e);
    void UpdatePaused();
    void RefitCanvas();
    void ApplySafeArea();
    void ChooseTextSize();
    static constexpr int kPhoneTextBelow = 600;   // CSS pixels of height

    static WebApp* current_;
    WebConfig config_;
    WebLog log_;
    std::unique_ptr<desktop::FilePreferences> file_;
    std::unique_ptr<PersistentPreferences> prefs_;
    std::unique_ptr<desktop::SdlAudio> audio_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<desktop::SdlRenderer> renderer_;
    std::unique_ptr<FetchPictureDownloader> downloader_;
    PageClock pageClock_;
    ManualClock manualClock_;
    std::unique_ptr<Engine> engine_;
    bool sdlStarted_ = false;
    bool hidden_ = false, portrait_ = false, paused_ = false, stopped_ = false;
    int cssWidth_ = 0, cssHeight_ = 0;
    float safeCss_[4] = {0, 0, 0, 0};   // left, top, right, bottom
    bool textCapsRead_ = false;
    std::map<std::string, double> textCaps_;   // picture -> smallest cap height, its pixels
    desktop::SdlPads pads_;         // game controllers (the page's Gamepad API)
    desktop::SdlPointer pointer_;   // the first finger down (or the mouse) owns the aim
    // Frame figures: wall time between frames, milliseconds (the last 600).
    double firstFrameMs_ = -1, lastFrameAt_ = -1;
    std::vector<float> intervals_;
    std::vector<float> work_;           // time spent in the frame itself (game and drawing calls)
    size_t nextInterval_ = 0;
    uint64_t frames_ = 0;
    bool soundsPending_ = true;         // sounds still to decode (one per frame after the first)
    double fixedStart_ = 0;             // fixed clock: page time of game frame 0
    uint64_t fixedFrames_ = 0;          // game frames run
    bool quietFrames_ = true;
    double lastInputAt_ = -1e9, lastPaintAt_ = -1e9;   // page time, ms
    uint64_t heldFrames_ = 0;           // frames whose small changes waited
    bool slowFrames_ = false;           // the frame loop runs at kQuietFps
};

}  // namespace platform::web
