#pragma once
// --- The desktop run
// Owns everything a desktop run needs besides the game itself: SDL, the
// window (or the offscreen surface), the renderer, sound, the preference
// file, the log file, the picture downloader, the clock and the Engine.
//
// Window mode: per displayed frame, SDL events (mouse and touch-finger become
// Engine::TouchDown/Drag/Up in pixels; a resize becomes SetScreenSize; focus
// loss or minimising becomes SetApplicationPaused) -> Engine::FrameAndDraw ->
// present, then sleep until the next frame is due. While minimised no frames
// run and the game clock stands still.
//
// Fixed-step mode (offscreen, or any run that takes a screenshot): the clock
// advances exactly 1/60 s per frame, so the same seed and input give the same
// pictures on any machine.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/desktop/CurlPictureDownloader.h"
#include "platform/desktop/DesktopLog.h"
#include "platform/desktop/FilePreferences.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SdlRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace platform::desktop {

struct DesktopConfig {
    bool offscreen = false;
    int width = 800, height = 480;   // window or offscreen surface, pixels
    std::string screenshot;          // PNG written at `at` seconds of game time, then the run ends
    std::optional<double> at;        // game time of the screenshot / end of an offscreen run
    std::string prefsDir;            // "" = the per-user data folder
    std::string prefsFolder = "broadside";   // name of that per-user folder
    std::string assetsDir;           // "" = $BROADSIDE_ASSETS, else "assets" beside the executable
    std::optional<uint64_t> seed;    // none: fixed-step runs use 1, window runs the time
    std::optional<double> quitAfter; // window mode: leave after this many seconds of wall time
    bool vsync = true;
    double frameJitterMs = 0;        // window mode: each frame comes up to this much early or late (measurements)
    bool silent = false;             // no audio device even when one exists
    std::string title = "Broadside";
    // When the process started (start-up time figures); default: construction.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// Game time for window runs: seconds of wall time since the run started,
// minus the time spent minimised.
class RealClock : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override;
    void SetStopped(bool stopped);

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    TimePoint start_;
    std::chrono::steady_clock::duration stoppedTotal_{};
    std::optional<TimePoint> stoppedAt_;
};

class DesktopApp {
public:
    explicit DesktopApp(DesktopConfig config);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens everything. False when the run cannot go on (the reason is logged).
    bool Init();
    // Runs until the window closes, the screenshot is written or the time is up.
    // Returns the process exit code (0, or 1 when a screenshot failed).
    int Run();

    Engine& engine() { return *engine_; }
    DesktopLog& log() { return log_; }
    SdlRenderer& renderer() { return *renderer_; }
    SdlAudio& audio() { return *audio_; }
    FilePreferences& prefs() { return *prefs_; }
    const DesktopConfig& config() const { return config_; }
    bool fixedStep() const { return fixedStep_; }
    static constexpr double kFixedStep = 1.0 / 60.0;

    // Called before every frame (input players, recorders, tests).
    std::function<void(Engine&)> beforeFrame;
    // Asks the loop to end after the current frame.
    void Quit() { quit_ = true; }

private:
    int RunFixed();
    int RunWindow();
    void HandleEvent(const SDL_Event& e);
    void SetPaused(bool focusLost, bool minimised);
    void OneFrame();
    bool ScreenshotDue() const;
    int TakeScreenshot();
    std::string FindAssets();

    DesktopConfig config_;
    DesktopLog log_;
    FolderLock folderLock_;   // held for the whole run
    std::unique_ptr<FilePreferences> prefs_;
    std::unique_ptr<SdlAudio> audio_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<CurlPictureDownloader> downloader_;
    RealClock realClock_;
    ManualClock manualClock_;
    std::unique_ptr<Engine> engine_;
    bool fixedStep_ = false;
    bool sdlStarted_ = false;
    bool quit_ = false;
    bool firstFrameLogged_ = false;
    // Pointer state: the mouse button, or the one finger being followed.
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
    bool focusLost_ = false, minimised_ = false, paused_ = false;
    Random jitter_{12345};           // the frame jitter's own stream (never the game's)
};

}  // namespace platform::desktop
