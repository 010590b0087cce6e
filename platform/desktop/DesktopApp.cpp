#include "platform/desktop/DesktopApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/Files.h"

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
    // The executable sits in build/app; the baked assets in build/assets.
    for (const std::string& candidate : {base + "assets", base + "../assets"})
        if (IsDirectory(candidate)) return candidate;
    log_.Write("assets: no assets folder beside " + (base.empty() ? std::string("the executable") : base) +
               " (set BROADSIDE_ASSETS); pictures and sounds will be missing");
    return base + "assets";
}

bool DesktopApp::Init() {
    // Pointer events arrive once each: the mouse as the mouse, fingers as fingers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    Uint32 systems = config_.offscreen ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(systems) != 0) {
        log_.Write(std::string("desktop: cannot start SDL: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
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
        log_.Write("desktop: another Broadside" + (holder.empty() ? std::string() : " (" + holder + ")") +
                   " is using this data folder (" + Printable(dir) +
                   "); this copy exits so that it cannot overwrite that one's progress");
        return false;
    case FolderLock::Result::Failed:
        log_.Write("desktop: " + holder + "; going on without the lock on the data folder");
        break;
    }
    log_.OpenFile(dir + "/broadside.log");
    prefs_ = std::make_unique<FilePreferences>(dir + "/prefs.txt", log_);

    const std::string assets = FindAssets();
    // Offscreen runs are for pictures; they never open the sound card.
    audio_ = std::make_unique<SdlAudio>(assets, log_, config_.silent || config_.offscreen);

    if (config_.offscreen) {
        renderer_ = SdlRenderer::Offscreen(config_.width, config_.height, assets, log_);
    } else {
        window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                                   config_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            log_.Write(std::string("desktop: cannot open a window: ") + SDL_GetError() + " (try --offscreen)");
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 160, 96);
        renderer_ = SdlRenderer::ForWindow(window_, config_.vsync && !fixedStep_, assets, log_);
    }
    if (!renderer_) return false;

    downloader_ = std::make_unique<CurlPictureDownloader>(log_);

    uint64_t seed = config_.seed.value_or(
        fixedStep_ ? 1 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    EngineServices services;
    services.clock = fixedStep_ ? static_cast<Clock*>(&manualClock_) : &realClock_;
    services.log = &log_;
    services.prefs = prefs_.get();
    services.audio = audio_.get();
    services.downloader = downloader_.get();
    services.renderer = renderer_.get();
    engine_ = std::make_unique<Engine>(services, seed);
    downloader_->Attach(*engine_);

    int w = 0, h = 0;
    renderer_->OutputSize(w, h);
    engine_->SetScreenSize(w, h);
    log_.Write("desktop: " + std::string(config_.offscreen ? "offscreen " : "window ") + std::to_string(w) + "x" +
               std::to_string(h) + ", renderer " + renderer_->driverName() + ", seed " + std::to_string(seed) +
               (fixedStep_ ? ", fixed step 1/60 s" : "") + ", preferences in " + dir);
    return true;
}

int DesktopApp::Run() {
    if (!engine_) return 1;
    return fixedStep_ && config_.offscreen ? RunFixed() : RunWindow();
}

void DesktopApp::OneFrame() {
    if (beforeFrame) beforeFrame(*engine_);
    engine_->FrameAndDraw();
    if (!firstFrameLogged_) {
        firstFrameLogged_ = true;
        char buf[96];
        std::snprintf(buf, sizeof buf, "desktop: first frame drawn %.1f ms after start",
                      Ms(std::chrono::steady_clock::now() - config_.startedAt));
        log_.Write(buf);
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
    log_.Write("screenshot: " + config_.screenshot + buf);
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
        if (fixedStep_ && ScreenshotDue()) return TakeScreenshot();
        renderer_->Present();
    }
    if (fixedStep_ && !config_.screenshot.empty()) return TakeScreenshot();
    char buf[128];
    const double seconds = std::chrono::duration<double>(clock::now() - wallStart).count();
    std::snprintf(buf, sizeof buf, "desktop: %llu frames in %.1f s (%.1f per second), textures %.1f MB",
                  static_cast<unsigned long long>(engine_->FrameCount()), seconds,
                  seconds > 0 ? engine_->FrameCount() / seconds : 0.0, renderer_->textureBytes() / 1048576.0);
    log_.Write(buf);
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
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            // Uncovered: the next frame shows the whole picture, changed or not.
            renderer_->Invalidate();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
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
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !fingerDown_) {
            float px, py;
            toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
            mouseDown_ = true;
            engine_->TouchDown(px, py);
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
            float px, py;
            toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), px, py);
            engine_->TouchDrag(px, py);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            float px, py;
            toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
            mouseDown_ = false;
            engine_->TouchUp(px, py);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The game follows one finger, the first one down; others are ignored.
        const float px = e.tfinger.x * engine_->ScreenWidth(), py = e.tfinger.y * engine_->ScreenHeight();
        if (e.type == SDL_FINGERDOWN) {
            if (!fingerDown_ && !mouseDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                engine_->TouchDown(px, py);
            }
        } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
            if (e.type == SDL_FINGERMOTION) {
                engine_->TouchDrag(px, py);
            } else {
                fingerDown_ = false;
                engine_->TouchUp(px, py);
            }
        }
        break;
    }
    default: break;
    }
}

}  // namespace platform::desktop
