#include "platform/desktop/DesktopApp.h"
#include "platform/sdl/SdlKeys.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <thread>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/Numbers.h"

// --- Sections
// --- Clock
// --- Start-up
// --- Fixed-step runs
// --- Window runs
// --- Events

namespace platform::desktop {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; false with errno set when a level cannot be made.
bool MakeDirectories(const std::string& path) {
    if (path.empty() || IsDirectory(path)) return true;
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr const char* kNoDisplay = "no display: set DISPLAY or use --offscreen";

// Keeps what libraries print on stderr while a device opens (the sound
// library's complaints on a machine without a sound card) off the terminal:
// it goes to the log file instead.
class CapturedStderr {
public:
    explicit CapturedStderr(Log& log) : log_(log) {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0) ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~CapturedStderr() {
        if (saved_ < 0) {
            if (file_) std::fclose(file_);
            return;
        }
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        std::rewind(file_);
        char line[512];
        while (std::fgets(line, sizeof line, file_)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (!text.empty()) log_.Note("library: " + text);
        }
        std::fclose(file_);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

private:
    Log& log_;
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// Scripted events name SDL's own keys, buttons and window events.
bool ScriptEvent(const std::string& what, const std::string& arg, SDL_Event& e) {
    e = SDL_Event{};
    if (what == "key" || what == "keyup") {
        std::string name = arg;
        Uint16 mod = KMOD_NONE;
        for (const char* prefix : {"Alt+", "Shift+"}) {
            if (name.rfind(prefix, 0) == 0) {
                mod |= prefix[0] == 'A' ? KMOD_LALT : KMOD_LSHIFT;
                name = name.substr(std::strlen(prefix));
            }
        }
        const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
        if (sc == SDL_SCANCODE_UNKNOWN) return false;
        e.type = what == "key" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = what == "key" ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        e.key.keysym.mod = mod;
        return true;
    }
    if (what == "pad" || what == "padup") {
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(arg.c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
        e.type = what == "pad" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = what == "pad" ? SDL_PRESSED : SDL_RELEASED;
        return true;
    }
    if (what == "focus") {
        e.type = SDL_WINDOWEVENT;
        if (arg == "lost") e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        else if (arg == "gained") e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        else if (arg == "minimised") e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        else if (arg == "restored") e.window.event = SDL_WINDOWEVENT_RESTORED;
        else return false;
        return true;
    }
    if (what == "close") {
        e.type = SDL_QUIT;
        return true;
    }
    return false;
}

}  // namespace

// --- Clock

double RealClock::Now() const {
    auto now = stoppedAt_ ? *stoppedAt_ : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(now - start_ - stoppedTotal_).count();
}

void RealClock::SetStopped(bool stopped) {
    if (stopped && !stoppedAt_) {
        stoppedAt_ = std::chrono::steady_clock::now();
    } else if (!stopped && stoppedAt_) {
        stoppedTotal_ += std::chrono::steady_clock::now() - *stoppedAt_;
        stoppedAt_.reset();
    }
}

// --- Start-up

DesktopApp::DesktopApp(DesktopConfig config) : config_(std::move(config)) {
    fixedStep_ = config_.offscreen || !config_.screenshot.empty();
}

DesktopApp::~DesktopApp() {
    // The worker must not post into an engine that is going away.
    if (downloader_) downloader_->Stop();
    engine_.reset();
    downloader_.reset();
    renderer_.reset();
    audio_.reset();
    pads_.CloseAll();
    if (handCursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(handCursor_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

std::string DesktopApp::FindAssets() {
    if (!config_.assetsDir.empty()) return config_.assetsDir;
    if (const char* env = std::getenv("BROADSIDE_ASSETS"); env && *env) return env;
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    // The executable sits in build/app, the baked assets in build/assets;
    // installed, in PREFIX/bin and PREFIX/share/broadside/assets.
    for (const std::string& candidate : {base + "assets", base + "../assets", base + "../share/broadside/assets"})
        if (IsDirectory(candidate)) return candidate;
    log_.Write("assets: no assets folder beside " + (base.empty() ? std::string("the executable") : base) +
               " (set BROADSIDE_ASSETS); pictures and sounds will be missing");
    return base + "assets";
}

// Unless the player named a driver: X11 when DISPLAY names a server, Wayland
// only where it can run (it needs XDG_RUNTIME_DIR; without it the Wayland
// library prints an error of its own before the game can say "no display").
void DesktopApp::ChooseVideoDrivers() {
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    std::string drivers;
    if (set("DISPLAY")) drivers = "x11";
    if (set("XDG_RUNTIME_DIR")) drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "x11" : drivers.c_str());
}

// A reason to leave at the start: the log (and the terminal), and for a copy
// started from a desktop menu, with no terminal to read it on, a message box.
void DesktopApp::TellAndLeave(const std::string& line) {
    log_.Write(line);
    if (config_.offscreen || !sdlStarted_ || ::isatty(STDERR_FILENO)) return;
    std::string text = line;
    if (text.rfind("desktop: ", 0) == 0) text = text.substr(9);
    for (size_t at = 0; (at = text.find("; ", at)) != std::string::npos;) text.replace(at, 2, ";\n");
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, config_.title.c_str(), text.c_str(), nullptr);
}

bool DesktopApp::Init() {
    // Pointer events arrive once each: the mouse as the mouse, fingers as fingers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The game controller database would otherwise come from a file beside
    // the program; SDL's own mappings cover the common pads.
    if (!config_.offscreen) ChooseVideoDrivers();
    Uint32 systems = config_.offscreen ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(systems) != 0) {
        const std::string why = SDL_GetError();
        SDL_Quit();   // what a failed start set up (its D-Bus connection) goes too
        if (!config_.offscreen) {
            // Usually no X or Wayland to talk to.
            std::fprintf(stderr, "broadside: %s (%s)\n", kNoDisplay, why.c_str());
            failureCode_ = 2;
            return false;
        }
        log_.Write("desktop: cannot start SDL: " + why);
        return false;
    }
    sdlStarted_ = true;
    if (!config_.offscreen) {
        // A window nobody can see is no use: SDL's fallbacks draw into memory.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        if (name.empty() || name == "offscreen" || name == "dummy" || name == "evdev") {
            std::fprintf(stderr, "broadside: %s\n", kNoDisplay);
            failureCode_ = 2;
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            log_.Note(std::string("desktop: no game controller support (") + SDL_GetError() + ")");
    }
    if (std::string why; !config_.screenshot.empty() && !OutputPathUsable(config_.screenshot, why)) {
        // Refused now: a FIFO would hold the run at its end until a reader came.
        std::fprintf(stderr, "broadside: --screenshot: cannot write '%s': %s\n", Printable(config_.screenshot).c_str(),
                     why.c_str());
        failureCode_ = 2;
        return false;
    }
    std::string scriptError;
    if (!LoadEventScript(scriptError)) {
        std::fprintf(stderr, "broadside: --events: %s\n", scriptError.c_str());
        failureCode_ = 2;
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

    // Preferences and the log file live together in the per-user data folder.
    std::string dir = config_.prefsDir;
    if (dir.empty()) {
        if (char* p = SDL_GetPrefPath("", config_.prefsFolder.c_str())) {
            dir = p;
            SDL_free(p);
        } else {
            log_.Write(std::string("desktop: no per-user data folder (") + SDL_GetError() + "); using the current folder");
            dir = ".";
        }
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!MakeDirectories(dir)) {
        log_.Write("desktop: cannot create the preferences folder " + dir + ": " + std::strerror(errno));
        return false;
    }
    // One copy of the game per data folder: a second one would write over
    // the first one's progress and rotate its log. It leaves instead of
    // playing without saving, so no one plays a level whose result is lost.
    std::string holder;
    switch (folderLock_.Take(dir, holder)) {
    case FolderLock::Result::Taken: break;
    case FolderLock::Result::Busy:
        TellAndLeave("desktop: another Broadside" + (holder.empty() ? std::string() : " (" + holder + ")") +
                     " is using this data folder (" + Printable(dir) +
                     "); this copy exits so that it cannot overwrite that one's progress");
        return false;
    case FolderLock::Result::Failed:
        // In a folder nothing can be written to, this copy keeps everything
        // in memory and cannot harm another one's progress: it may play. In
        // any other folder an odd lock (a folder, a FIFO, a symbolic link,
        // another user's file) could hide a second copy at work.
        if (::access(dir.c_str(), W_OK) != 0) {
            log_.Write("desktop: " + holder + "; the data folder is read-only, so this copy plays on without the lock"
                       " and keeps its progress in memory only");
            break;
        }
        TellAndLeave("desktop: " + holder + "; this copy cannot make sure no other Broadside uses the data folder (" +
                     Printable(dir) + ") and exits; remove " + Printable(dir + "/broadside.lock") +
                     " if no copy is running");
        return false;
    }
    log_.OpenFile(dir + "/broadside.log");
    prefs_ = std::make_unique<FilePreferences>(dir + "/prefs.txt", log_);
    for (const auto& [key, value] : config_.storeSettings) prefs_->SetString(key, value);
    if (!fixedStep_ && !config_.fixedStepSetting.empty() && !prefs_->GetString(config_.fixedStepSetting).empty())
        fixedStep_ = true;

    const std::string assets = FindAssets();
    // Offscreen runs are for pictures; they never open the sound card.
    {
        CapturedStderr quiet(log_);
        audio_ = std::make_unique<SdlAudio>(assets, log_, config_.silent || config_.offscreen);
    }
    const bool startFullScreen = prefs_->GetInt("desktopFullScreen") == 1;
    if (config_.offscreen) fullScreen_ = startFullScreen;

    if (config_.offscreen) {
        renderer_ = SdlRenderer::Offscreen(config_.width, config_.height, assets, log_);
    } else {
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = config_.width, h = config_.height;
        PlaceWindow(x, y, w, h);
        window_ = SDL_CreateWindow(config_.title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        // The remembered place is the inside's; a window manager may put its
        // frame there instead. Watch where the inside lands and move once.
        if (window_ && x != SDL_WINDOWPOS_CENTERED) {
            placeWanted_ = true;
            wantedX_ = x;
            wantedY_ = y;
        }
        if (!window_) {
            log_.Write(std::string("desktop: cannot open a window: ") + SDL_GetError() + " (try --offscreen)");
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 160, 96);
        if (SDL_Surface* icon = IMG_Load((assets + "/images/icon_64.png").c_str())) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        } else {
            log_.Note(std::string("desktop: no window icon (") + IMG_GetError() + ")");
        }
        NoteWindowPlace();
        if (startFullScreen) {
            fullScreen_ = true;
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        renderer_ = SdlRenderer::ForWindow(window_, config_.vsync && !fixedStep_, assets, log_);
    }
    if (!renderer_) return false;

    downloader_ = std::make_unique<CurlPictureDownloader>(log_);

    uint64_t seed = config_.seed.value_or(
        config_.offscreen || !config_.screenshot.empty() ? 1 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    EngineServices services;
    services.clock = fixedStep_ ? static_cast<Clock*>(&manualClock_) : &realClock_;
    services.log = &log_;
    services.prefs = prefs_.get();
    services.audio = audio_.get();
    services.downloader = downloader_.get();
    services.renderer = renderer_.get();
    engine_ = std::make_unique<Engine>(services, seed);
    engine_->canQuit = true;
    downloader_->Attach(*engine_);

    int w = 0, h = 0;
    renderer_->OutputSize(w, h);
    engine_->SetScreenSize(w, h);
    log_.Write("desktop: " + std::string(config_.offscreen ? "offscreen " : "window ") + std::to_string(w) + "x" +
               std::to_string(h) + ", renderer " + renderer_->driverName() + ", seed " + std::to_string(seed) +
               (fixedStep_ ? ", fixed step 1/60 s" : "") + (fullScreen_ ? ", full screen" : "") +
               ", preferences and log in " + dir);
    return true;
}

int DesktopApp::Run() {
    if (!engine_) return 1;
    return fixedStep_ && config_.offscreen ? RunFixed() : RunWindow();
}

void DesktopApp::OneFrame() {
    PushScriptedEvents();
    if (beforeFrame) beforeFrame(*engine_);
    engine_->FrameAndDraw();
    if (engine_->quitRequested()) quit_ = true;
    UpdateCursor();
    if (!firstFrameLogged_) {
        firstFrameLogged_ = true;
        char buf[96];
        std::snprintf(buf, sizeof buf, "desktop: first frame drawn %.1f ms after start",
                      Ms(std::chrono::steady_clock::now() - config_.startedAt));
        log_.Note(buf);
    }
}

bool DesktopApp::ScreenshotDue() const {
    return fixedStep_ && manualClock_.Now() >= config_.at.value_or(0) - 1e-9;
}

int DesktopApp::TakeScreenshot() {
    if (config_.screenshot.empty()) return 0;
    if (!renderer_->SavePng(config_.screenshot)) return 1;
    char buf[64];
    std::snprintf(buf, sizeof buf, " at %.3f s (frame %llu)", engine_->Now(),
                  static_cast<unsigned long long>(engine_->FrameCount()));
    log_.Note("screenshot: " + config_.screenshot + buf);
    return 0;
}

// --- Fixed-step runs

int DesktopApp::RunFixed() {
    // Frame 0 at time 0, then one frame per step up to the requested time.
    OneFrame();
    const double end = config_.at.value_or(config_.screenshot.empty() ? 1.0 : 0.0);
    while (!quit_ && manualClock_.Now() < end - 1e-9) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        manualClock_.Advance(kFixedStep);
        OneFrame();
    }
    return TakeScreenshot();
}

// --- Window runs

int DesktopApp::RunWindow() {
    using clock = std::chrono::steady_clock;
    SDL_DisplayMode mode{};
    double hz = 60;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate >= 30)
        hz = mode.refresh_rate;
    if (fixedStep_) hz = 60;
    // With vsync the display sets the pace; the sleep then only has to stay
    // short of a refresh (so it never makes a frame miss one), and still keeps
    // the loop from spinning where vsync is promised but not kept.
    const double slack = renderer_->vsync() && !fixedStep_ ? 0.9 : 1.0;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(slack / hz));
    const auto wallStart = clock::now();
    auto due = clock::now();

    OneFrame();
    renderer_->Present();
    while (!quit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (quit_) break;
        if (config_.quitAfter && clock::now() - wallStart >= std::chrono::duration<double>(*config_.quitAfter)) break;
        if (minimised_) {
            // Nothing to show: wait for the window to come back.
            SDL_WaitEventTimeout(nullptr, 100);
            due = clock::now();
            continue;
        }
        // Sleep until the next frame is due (moved by the jitter asked for).
        due += period;
        auto now = clock::now();
        auto wake = due;
        if (config_.frameJitterMs > 0)
            wake += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double, std::milli>(
                (jitter_.Value() * 2 - 1) * config_.frameJitterMs));
        if (wake > now)
            std::this_thread::sleep_until(wake);
        else if (now - due > 2 * period)
            due = now;  // far behind (a stall): do not race to catch up
        if (fixedStep_) manualClock_.Advance(kFixedStep);
        OneFrame();
        if (fixedStep_ && !config_.screenshot.empty() && ScreenshotDue()) {
            RememberWindow();
            return TakeScreenshot();
        }
        renderer_->Present();
    }
    RememberWindow();
    if (fixedStep_ && !config_.screenshot.empty()) return TakeScreenshot();
    char buf[128];
    const double seconds = std::chrono::duration<double>(clock::now() - wallStart).count();
    std::snprintf(buf, sizeof buf, "desktop: %llu frames in %.1f s (%.1f per second), textures %.1f MB",
                  static_cast<unsigned long long>(engine_->FrameCount()), seconds,
                  seconds > 0 ? engine_->FrameCount() / seconds : 0.0, renderer_->textureBytes() / 1048576.0);
    log_.Note(buf);
    return 0;
}

// --- Events

void DesktopApp::SetPaused(bool focusLost, bool minimised) {
    focusLost_ = focusLost;
    if (minimised != minimised_) {
        minimised_ = minimised;
        realClock_.SetStopped(minimised);
    }
    bool paused = focusLost_ || minimised_;
    if (paused == paused_) return;
    paused_ = paused;
    audio_->PauseAll(paused);
    engine_->SetApplicationPaused(paused);
}

void DesktopApp::HandleEvent(const SDL_Event& e) {
    // Window coordinates to drawable pixels (they differ on high-density screens).
    auto toPixels = [&](float x, float y, float& px, float& py) {
        px = x;
        py = y;
        if (!window_) return;
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        renderer_->OutputSize(dw, dh);
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            px = x * dw / ww;
            py = y * dh / wh;
        }
    };
    switch (e.type) {
    case SDL_QUIT:
        // The window's close button: everything the player did is already stored.
        log_.Note("desktop: window closed; progress is stored as it happens");
        quit_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(e); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: pads_.Handle(e, *engine_, log_, "desktop"); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            // Uncovered: the next frame shows the whole picture, changed or not.
            renderer_->Invalidate();
            break;
        case SDL_WINDOWEVENT_MOVED: NoteWindowPlace(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            NoteWindowPlace();
            renderer_->Invalidate();
            int w = 0, h = 0;
            renderer_->OutputSize(w, h);
            if (w > 0 && h > 0 && (w != engine_->ScreenWidth() || h != engine_->ScreenHeight()))
                engine_->SetScreenSize(w, h);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true, minimised_); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false, minimised_); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetPaused(focusLost_, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: SetPaused(focusLost_, false); break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION:
        // The pointer's place, for the hand over buttons, whether or not it is down.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), mouseX_, mouseY_);
            cursorCheckedFrame_ = 0;   // look again after the next frame
        }
        pointer_.Handle(e, *engine_, toPixels);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: pointer_.Handle(e, *engine_, toPixels); break;
    default: break;
    }
}

// --- Keys and game controllers

void DesktopApp::HandleKey(const SDL_Event& e) {
    const SDL_Scancode sc = e.key.keysym.scancode;
    const bool down = e.type == SDL_KEYDOWN;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    // Full screen belongs to the window, not the game.
    if (sc == SDL_SCANCODE_F11 || ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && alt)) {
        if (down && !e.key.repeat) SetFullScreen(!fullScreen_);
        return;
    }
    const Key key = KeyOf(sc);
    if (key == Key::None) return;
    if (down)
        engine_->KeyDown(key, e.key.repeat != 0, (e.key.keysym.mod & KMOD_SHIFT) != 0);
    else
        engine_->KeyUp(key);
}

// --- Window place and full screen

void DesktopApp::SetFullScreen(bool on) {
    if (on) NoteWindowPlace();
    fullScreen_ = on;
    if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_.Write(std::string("desktop: full screen could not be switched: ") + SDL_GetError());
        fullScreen_ = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    if (window_ && !fullScreen_ && windowPlaceKnown_) {
        // Back where it was before (some window managers leave it screen-sized).
        const int x = windowX_, y = windowY_, w = windowW_, h = windowH_;
        SDL_SetWindowSize(window_, w, h);
        SDL_SetWindowPosition(window_, x, y);
        windowX_ = x, windowY_ = y, windowW_ = w, windowH_ = h;
    }
    prefs_->SetInt("desktopFullScreen", fullScreen_ ? 1 : 0);
    log_.Note(std::string("desktop: full screen ") + (fullScreen_ ? "on" : "off"));
}

// The windowed place, as long as the window is neither full screen nor maximised.
void DesktopApp::NoteWindowPlace() {
    if (!window_ || fullScreen_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    if (placeWanted_) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        if (x != wantedX_ || y != wantedY_) {
            // Off by the frame (or whatever the window manager added). A move
            // asks for the inside's place; should that land off too, the
            // second asks for the place shifted back by as much.
            const bool first = placeMoves_ == 0;
            if (++placeMoves_ >= 2) placeWanted_ = false;
            if (first)
                log_.Note("desktop: the window manager placed the window " + std::to_string(x - wantedX_) + "," +
                          std::to_string(y - wantedY_) + " off where it was left; moving it back");
            SDL_SetWindowPosition(window_, first ? wantedX_ : 2 * wantedX_ - x, first ? wantedY_ : 2 * wantedY_ - y);
            return;
        }
        if (placeMoves_ > 0) placeWanted_ = false;   // back in place
    }
    SDL_GetWindowPosition(window_, &windowX_, &windowY_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    windowPlaceKnown_ = windowW_ > 0 && windowH_ > 0;
}

void DesktopApp::RememberWindow() {
    if (!window_ || !windowPlaceKnown_ || config_.sizeGiven) return;
    prefs_->SetInt("desktopWindowX", windowX_);
    prefs_->SetInt("desktopWindowY", windowY_);
    prefs_->SetInt("desktopWindowW", windowW_);
    prefs_->SetInt("desktopWindowH", windowH_);
}

// Where the window opens: --size if given; else as it was left, when that
// still lies on a screen; else the largest 5:3 size within 80 % of the screen.
void DesktopApp::PlaceWindow(int& x, int& y, int& w, int& h) {
    if (config_.sizeGiven) return;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const int rw = prefs_->GetInt("desktopWindowW"), rh = prefs_->GetInt("desktopWindowH");
    if (rw >= 160 && rh >= 96 && rw <= 16384 && rh <= 16384) {
        const int rx = prefs_->GetInt("desktopWindowX"), ry = prefs_->GetInt("desktopWindowY");
        // The middle of the window must be on some screen.
        const SDL_Point middle{rx + rw / 2, ry + rh / 2};
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect b{};
            if (SDL_GetDisplayBounds(d, &b) == 0 && SDL_PointInRect(&middle, &b)) {
                x = rx;
                y = ry;
                w = std::min(rw, b.w);
                h = std::min(rh, b.h);
                return;
            }
        }
        w = std::min(rw, usable.w);
        h = std::min(rh, usable.h);
        return;
    }
    const double fit = std::min(usable.w * 0.8, usable.h * 0.8 * 5.0 / 3.0);
    w = std::max(160, static_cast<int>(fit));
    h = std::max(96, static_cast<int>(fit * 3.0 / 5.0));
}

// --- Cursor

// A hand over what can be pressed. Checked after a mouse move and then a few
// times a second, as windows pop in and out under a resting pointer.
void DesktopApp::UpdateCursor() {
    if (!window_ || !handCursor_ || mouseX_ < 0) return;
    const uint64_t frame = engine_->FrameCount();
    if (cursorCheckedFrame_ != 0 && frame - cursorCheckedFrame_ < 10) return;
    cursorCheckedFrame_ = frame;
    const bool hand = engine_->HandCursorAt(mouseX_, mouseY_);
    if (hand == handShown_) return;
    handShown_ = hand;
    SDL_SetCursor(hand ? static_cast<SDL_Cursor*>(handCursor_) : SDL_GetDefaultCursor());
    if (hand && !handNoted_) {
        handNoted_ = true;
        log_.Note("desktop: the pointer shows a hand over a button");
    }
}

// --- Scripted events (program-run tests)
// One event a line: "FRAME key NAME" / "FRAME keyup NAME" (SDL key names,
// "Alt+" or "Shift+" in front for a held modifier), "FRAME pad BUTTON" /
// "FRAME padup BUTTON" (SDL controller button names: a, b, start,
// leftshoulder, dpleft, ...), "FRAME stick X,Y", "FRAME focus
// lost|gained|minimised|restored", "FRAME close". Each becomes the SDL
// event a window would get and goes through the same handling, just before
// engine frame FRAME. "#" starts a comment.

bool DesktopApp::LoadEventScript(std::string& error) {
    if (config_.eventsPath.empty()) return true;
    // Like every file handed to the game: a regular file, read whole and
    // bounded (a FIFO or /dev/zero neither stalls nor floods the start).
    constexpr size_t kMaxScriptBytes = 1u << 20;
    std::string text, why;
    if (ReadRegularFile(config_.eventsPath, kMaxScriptBytes, text, why) != FileRead::Ok) {
        error = "cannot read '" + Printable(config_.eventsPath) + "': " + (why.empty() ? "no such file" : why);
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string shown = Printable(line);
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string frameText, what, arg, extra;
        if (!(ls >> frameText)) continue;  // blank or comment
        ls >> what >> arg >> extra;
        // One rule for every field: the whole word a number in its range.
        uint64_t frame = 0;
        ScriptedEvent event;
        bool ok = ParseWholeIn<uint64_t>(frameText, frame, 0, kMaxScriptFrame) && extra.empty();
        if (ok && what == "stick") {
            const size_t comma = arg.find(',');
            ok = comma != std::string::npos &&
                 ParseWholeIn<double>(std::string_view(arg).substr(0, comma), event.x, -1.0, 1.0) &&
                 ParseWholeIn<double>(std::string_view(arg).substr(comma + 1), event.y, -1.0, 1.0);
        } else if (ok) {
            SDL_Event probe;
            ok = ScriptEvent(what, arg, probe);
        }
        if (!ok) {
            error = Printable(config_.eventsPath) + " line " + std::to_string(lineNo) + ": not an event: '" + shown +
                    "' (FRAME 0 ... " + std::to_string(kMaxScriptFrame) + ", then one event; a stick's X,Y within -1 ... 1)";
            return false;
        }
        event.frame = frame;
        event.what = what;
        event.arg = arg;
        script_.push_back(event);
    }
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return true;
}

void DesktopApp::PushScriptedEvents() {
    const uint64_t frame = engine_->FrameCount();
    while (nextScripted_ < script_.size() && script_[nextScripted_].frame <= frame) {
        const ScriptedEvent& s = script_[nextScripted_++];
        SDL_Event e{};
        if (s.what == "stick") {
            // x and y were checked to lie in -1 ... 1 when the script was read.
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
            e.caxis.value = static_cast<Sint16>(std::lround(s.x * 32767));
            HandleEvent(e);
            e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
            e.caxis.value = static_cast<Sint16>(std::lround(s.y * 32767));
            HandleEvent(e);
            continue;
        }
        if (ScriptEvent(s.what, s.arg, e)) HandleEvent(e);
    }
}

}  // namespace platform::desktop
