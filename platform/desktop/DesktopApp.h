#pragma once
// --- The desktop run
// Owns everything a desktop run needs besides the game itself: SDL, the
// window (or the offscreen surface), the renderer, sound, the preference
// file, the log file, the picture downloader, the clock and the Engine.
//
// Window mode: per displayed frame, SDL events (mouse and touch-finger become
// Engine::TouchDown/Drag/Up in pixels; keys and game controllers become
// Engine::KeyDown/KeyUp/SetStick; a resize becomes SetScreenSize; focus loss
// or minimising becomes SetApplicationPaused) -> Engine::FrameAndDraw ->
// present, then sleep until the next frame is due. While minimised no frames
// run and the game clock stands still.
//
// The window opens at the largest 5:3 size that fits 80 % of the screen,
// or where and as large as it was left; F11 and Alt+Enter switch desktop
// full screen on and off, remembered too (preference keys "desktopWindowX",
// "desktopWindowY", "desktopWindowW", "desktopWindowH", "desktopFullScreen").
// Game controllers are opened as they are plugged in and closed as they go.
// The mouse shows a hand over touch areas that ask for it (buttons, thumbs).
// A run the game asks to end (Engine::RequestQuit) ends after its frame.
//
// Without a display (no DISPLAY or Wayland, or SDL falling back to its
// offscreen or dummy video driver) a window run stops with "no display: set
// DISPLAY or use --offscreen" and failureCode() 2.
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
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/desktop/CurlPictureDownloader.h"
#include "platform/sdl/DesktopLog.h"
#include "platform/sdl/FilePreferences.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPads.h"
#include "platform/sdl/SdlPointer.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace platform::desktop {

struct DesktopConfig {
    bool offscreen = false;
    int width = 800, height = 480;   // window or offscreen surface, pixels
    bool sizeGiven = false;          // --size: the window takes it rather than the remembered size
    std::string screenshot;          // PNG written at `at` seconds of game time, then the run ends
    // A window run keeps the fixed 1/60 s clock (paced at 60 frames a second)
    // when this preference is set: a harbour replays its runs on that clock.
    std::string fixedStepSetting;
    // Settings stored in the preferences at start (key, value), before anything reads them.
    std::vector<std::pair<std::string, std::string>> storeSettings;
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
    // Window events to push at given frames, as a window would get them
    // (program-run tests): lines "FRAME what [arg]", see EventScript.
    std::string eventsPath;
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

    // Opens everything. False when the run cannot go on (the reason is logged);
    // failureCode() then says how the process should exit (1, or 2 without a display).
    bool Init();
    int failureCode() const { return failureCode_; }
    bool fullScreen() const { return fullScreen_; }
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
    static constexpr double kFixedStep = ::platform::kFixedStep;

    // Called before every frame (input players, recorders, tests).
    std::function<void(Engine&)> beforeFrame;
    // Asks the loop to end after the current frame.
    void Quit() { quit_ = true; }

private:
    int RunFixed();
    int RunWindow();
    void HandleEvent(const SDL_Event& e);
    void SetPaused(bool focusLost, bool minimised);
    void HandleKey(const SDL_Event& e);
    void SetFullScreen(bool on);
    void NoteWindowPlace();
    void RememberWindow();
    void PlaceWindow(int& x, int& y, int& w, int& h);
    void UpdateCursor();
    bool LoadEventScript(std::string& error);
    void PushScriptedEvents();
    void ChooseVideoDrivers();
    void TellAndLeave(const std::string& line);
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
    SdlPointer pointer_;   // the mouse button, or the one finger being followed
    bool focusLost_ = false, minimised_ = false, paused_ = false;
    int failureCode_ = 1;
    bool fullScreen_ = false;
    int windowX_ = 0, windowY_ = 0, windowW_ = 0, windowH_ = 0;   // the windowed place, last seen
    bool windowPlaceKnown_ = false;
    // The inside's remembered place, watched for while the window manager
    // places the new window (until it lands elsewhere once, or the player moves it).
    bool placeWanted_ = false;
    int wantedX_ = 0, wantedY_ = 0, placeMoves_ = 0;
    SdlPads pads_;   // game controllers (opened on plugging in)
    void* handCursor_ = nullptr;
    bool handShown_ = false;
    bool handNoted_ = false;
    float mouseX_ = -1, mouseY_ = -1;        // last mouse position, drawable pixels
    uint64_t cursorCheckedFrame_ = 0;
    struct ScriptedEvent {
        uint64_t frame = 0;
        std::string what, arg;
        double x = 0, y = 0;         // a stick's position
    };
    static constexpr uint64_t kMaxScriptFrame = 100'000'000;  // about 19 days at 60 frames a second
    std::vector<ScriptedEvent> script_;
    size_t nextScripted_ = 0;
    Random jitter_{12345};           // the frame jitter's own stream (never the game's)
};

}  // namespace platform::desktop
