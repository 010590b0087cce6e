#include "platform/web/WebApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/Touch.h"
#include "platform/sdl/SdlKeys.h"

// --- Sections
// --- Clock
// --- Start-up
// --- Frames
// --- What the page tells the run
// --- Events
// --- Calls from the page

namespace platform::web {

namespace {

// Falls back to 800x480 when the browser reports no size, and stays at 1 or more so the canvas is
// not empty.
EM_JS(int, broadside_viewport_width, (), { return Math.max(1, Math.round(window.innerWidth || 800)); });
EM_JS(int, broadside_viewport_height, (), { return Math.max(1, Math.round(window.innerHeight || 480)); });
EM_JS(double, broadside_heap_bytes, (), { return HEAP8.length; });
EM_JS(void, broadside_page_event, (const char* name), {
    if (Module.broadsideOnRunEvent) Module.broadsideOnRunEvent(UTF8ToString(name));
});

}  // namespace

// --- Clock

PageClock::PageClock() : start_(emscripten_get_now()) {}

// Milliseconds become seconds, less the time spent stopped. With a start at 1000, 500 stopped and
// a reading of 4000, the result is 2.5 s. While stopped, the moment of stopping stands in for the
// present, so the value holds still.
double PageClock::Now() const {
    const double now = stoppedAt_ >= 0 ? stoppedAt_ : emscripten_get_now();
    return (now - start_ - stoppedTotal_) / 1000.0;
}

// A negative stoppedAt_ means running. Repeating the same state changes nothing, and on resuming
// the pause is added to the total, so time goes on from where it stood without a jump.
void PageClock::SetStopped(bool stopped) {
    if (stopped && stoppedAt_ < 0) {
        stoppedAt_ = emscripten_get_now();
    } else if (!stopped && stoppedAt_ >= 0) {
        stoppedTotal_ += emscripten_get_now() - stoppedAt_;
        stoppedAt_ = -1;
    }
}

// --- Start-up

WebApp* WebApp::current_ = nullptr;

WebApp::WebApp(WebConfig config) : config_(std::move(config)) { current_ = this; }

WebApp::~WebApp() {
    if (current_ == this) current_ = nullptr;
    if (downloader_) downloader_->Stop();
    engine_.reset();
    downloader_.reset();
    renderer_.reset();
    audio_.reset();
    pads_.CloseAll();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool WebApp::Init() {
    // Pointer events arrive once each: the mouse as the mouse, fingers as fingers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys stay with the page (the game uses none); SDL must not swallow them.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_.Write(std::string("web: cannot start SDL: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // Game controllers through the page's Gamepad API, mapped as on the desktop.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log_.Write(std::string("web: no game controller support (") + SDL_GetError() + ")");

    file_ = std::make_unique<desktop::FilePreferences>(config_.dataDir + "/prefs.txt", log_);
    prefs_ = std::make_unique<PersistentPreferences>(*file_);
    // The audio device (the page's AudioContext) opens at the first touch,
    // when the browser lets sound start (UnlockSound); until then sounds
    // are dropped quietly. Sounds are decoded after that, one a frame, the
    // music first.
    audio_ = std::make_unique<desktop::SdlAudio>(config_.assetsDir, log_, true);
    audio_->SetDeferredLoading(true);

    cssWidth_ = broadside_viewport_width();
    cssHeight_ = broadside_viewport_height();
    window_ = SDL_CreateWindow("Broadside", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, cssWidth_, cssHeight_,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log_.Write(std::string("web: cannot open the canvas: ") + SDL_GetError());
        return false;
    }
    renderer_ = desktop::SdlRenderer::ForWindow(window_, false, config_.assetsDir, log_);
    if (!renderer_) return false;
    downloader_ = std::make_unique<FetchPictureDownloader>(log_);
    ChooseTextSize();

    const uint64_t seed = config_.seed.value_or(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    EngineServices services;
    services.clock = config_.fixedStep ? static_cast<Clock*>(&manualClock_) : &pageClock_;
    services.log = &log_;
    services.prefs = prefs_.get();
    services.audio = audio_.get();
    services.downloader = downloader_.get();
    services.renderer = renderer_.get();
    engine_ = std::make_unique<Engine>(services, seed);
    downloader_->Attach(*engine_);
    intervals_.assign(600, 0.0f);
    work_.assign(600, 0.0f);

    int w = 0, h = 0;
    renderer_->OutputSize(w, h);
    engine_->SetScreenSize(w, h);
    char buf[200];
    std::snprintf(buf, sizeof buf, "web: canvas %dx%d pixels (%dx%d CSS pixels, ratio %.2f), renderer %s, seed %llu%s", w,
                  h, cssWidth_, cssHeight_, emscripten_get_device_pixel_ratio(), renderer_->driverName().c_str(),
                  static_cast<unsigned long long>(seed), config_.fixedStep ? ", fixed step 1/60 s" : "");
    log_.Write(buf);
    return true;
}

// The last argument lets this call return instead of unwinding, and the browser keeps the raw
// pointer. The app must therefore outlive main's own scope.
void WebApp::Start() {
    // Frames follow the display (requestAnimationFrame); main() returns.
    emscripten_set_main_loop_arg(&WebApp::FrameThunk, this, 0, 0);
}

// --- Frames

void WebApp::FrameThunk(void* self) { static_cast<WebApp*>(self)->Frame(); }

void WebApp::Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (stopped_) {
        lastFrameAt_ = -1;   // the time away is no frame interval
        return;
    }
    const double begin = emscripten_get_now();
    if (config_.fixedStep) {
        // One game frame per 1/60 s of the page's clock: on a display slower
        // than 60 Hz some frames run without being drawn (at most 3 in a
        // row), so a replay keeps to time and stays exact.
        int steps = 1;
        if (frames_ > 0) {
            const double due = std::floor((pageClock_.Now() - fixedStart_) / kFixedStep);
            steps = static_cast<int>(std::clamp(due - static_cast<double>(fixedFrames_), 1.0, 4.0));
            if (due - static_cast<double>(fixedFrames_) > 8) fixedStart_ = pageClock_.Now() - fixedFrames_ * kFixedStep;
        } else {
            fixedStart_ = pageClock_.Now();
        }
        for (int k = 0; k < steps; ++k) {
            if (fixedFrames_ > 0) manualClock_.Advance(kFixedStep);
            ++fixedFrames_;
            if (beforeFrame) beforeFrame(*engine_);
            if (k + 1 < steps) engine_->Frame();
        }
    } else if (beforeFrame) {
        beforeFrame(*engine_);
    }
    // An idle menu or map: its decoration (the play button's pulse, a
    // bobbing sign) moves a few pictures a little every frame; painting the
    // whole canvas for that 60 times a second keeps the GPU busy for
    // nothing. Such small changes wait until 1/kDecorationFps s after the
    // last paint; anything larger, a touch, or play paints at once.
    const bool quiet = quietFrames_ && !config_.fixedStep && quietPage && begin - lastInputAt_ > kQuietAfterInputMs &&
                       quietPage();
    renderer_->SetHoldSmallChanges(quiet && begin - lastPaintAt_ < 1000.0 / kDecorationFps);
    engine_->FrameAndDraw();
    renderer_->Present();
    const bool held = renderer_->lastDrawHeld();
    if (held) ++heldFrames_;
    else if (!renderer_->lastDrawUnchanged()) lastPaintAt_ = begin;
    // Nothing but decoration moving: the page's frames slow to kQuietFps
    // (no animation frames asked of the browser); a touch or a larger
    // change brings back a frame per display refresh.
    const bool slow = quiet && (renderer_->lastDrawUnchanged() || renderer_->lastChangeSmall());
    if (slow != slowFrames_) {
        slowFrames_ = slow;
        if (slow)
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(1000.0 / kQuietFps));
        else
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    ++frames_;
    const double now = emscripten_get_now();
    if (firstFrameMs_ < 0) {
        firstFrameMs_ = now;
        char buf[96];
        std::snprintf(buf, sizeof buf, "web: first frame drawn %.1f ms after the page opened", now);
        log_.Write(buf);
        broadside_page_event("first-frame");
    }
    if (lastFrameAt_ >= 0) {
        work_[nextInterval_ % work_.size()] = static_cast<float>(now - begin);
        intervals_[nextInterval_ % intervals_.size()] = static_cast<float>(now - lastFrameAt_);
        ++nextInterval_;
    }
    lastFrameAt_ = now;
    if (soundsPending_) soundsPending_ = audio_->LoadPending();
    if (afterFrame) afterFrame();
}

std::string WebApp::Stats() const {
    const size_t n = std::min(nextInterval_, intervals_.size());
    std::vector<float> sorted(intervals_.begin(), intervals_.begin() + static_cast<long>(n));
    std::sort(sorted.begin(), sorted.end());
    auto quantile = [](const std::vector<float>& v, double q) {
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    };
    auto at = [&](double q) { return quantile(sorted, q); };
    std::vector<float> work(work_.begin(), work_.begin() + static_cast<long>(n));
    std::sort(work.begin(), work.end());
    // Frames per second over the last second of frames.
    double recent = 0;
    int count = 0;
    for (size_t k = 0; k < n && recent < 1000; ++k) {
        recent += intervals_[(nextInterval_ - 1 - k) % intervals_.size()];
        ++count;
    }
    const double fps = recent > 0 ? 1000.0 * count / recent : 0;
    int w = 0, h = 0;
    if (renderer_) renderer_->OutputSize(w, h);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"firstFrameMs\": %.1f, \"frames\": %llu, \"fps\": %.1f, \"medianFrameMs\": %.2f, "
                  "\"p99FrameMs\": %.2f, \"frameMsP99\": %.2f, \"frameSamples\": %zu, \"width\": %d, \"height\": %d, \"hidden\": %s, "
                  "\"portrait\": %s, \"paused\": %s, \"textureBytes\": %zu, \"heapBytes\": %.0f, \"gameTime\": %.3f, \"workMedianMs\": %.2f, \"workP99Ms\": %.2f, \"drawItems\": %d, \"drawBatches\": %d",
                  firstFrameMs_, static_cast<unsigned long long>(frames_), fps, at(0.5), at(0.99), at(0.99), n, w, h,
                  hidden_ ? "true" : "false", portrait_ ? "true" : "false", paused_ ? "true" : "false",
                  renderer_ ? renderer_->textureBytes() : size_t{0}, broadside_heap_bytes(),
                  engine_ ? engine_->Now() : 0.0, quantile(work, 0.5), quantile(work, 0.99),
                  renderer_ ? renderer_->lastItemCount() : 0, renderer_ ? renderer_->lastBatchCount() : 0);
    std::string json = buf;
    std::snprintf(buf, sizeof buf, ", \"soundOpen\": %s, \"soundPlays\": %d, \"pads\": %zu, \"pixelRatio\": %.3f",
                  audio_ && audio_->deviceOpen() ? "true" : "false", audio_ ? audio_->playsStarted() : 0, pads_.count(),
                  emscripten_get_device_pixel_ratio());
    json += buf;
    // What the GPU was asked to do: pictures painted and the pixels they
    // covered, since the page opened (per second: two readings apart).
    std::snprintf(buf, sizeof buf, ", \"paints\": %llu, \"pixelsPainted\": %llu, \"heldFrames\": %llu, \"quietFrames\": %s, \"slowFrames\": %s, \"pageMs\": %.1f",
                  static_cast<unsigned long long>(renderer_ ? renderer_->paintCount() : 0),
                  static_cast<unsigned long long>(renderer_ ? renderer_->pixelsPainted() : 0),
                  static_cast<unsigned long long>(heldFrames_), quietFrames_ ? "true" : "false",
                  slowFrames_ ? "true" : "false", emscripten_get_now());
    json += buf;
    if (gameStats) gameStats(json);
    json += "}";
    return json;
}

// --- What the page tells the run

void WebApp::UpdatePaused() {
    const bool stopped = hidden_ || portrait_;
    if (stopped != stopped_) {
        stopped_ = stopped;
        pageClock_.SetStopped(stopped);
        audio_->PauseAll(stopped);
    }
    // Leaving the page or turning the phone to portrait pauses the game: a
    // player who turns back finds the level's pause window, not a running
    // chain.
    if ((hidden_ || portrait_) != paused_) {
        paused_ = hidden_ || portrait_;
        engine_->SetApplicationPaused(paused_);
    }
}

void WebApp::SetHidden(bool hidden) {
    // Repeated reports are ignored, and so are calls before Init has made the engine, which
    // UpdatePaused uses unchecked.
    if (hidden == hidden_ || !engine_) return;
    hidden_ = hidden;
    log_.Write(hidden ? "web: page hidden; the game pauses" : "web: page shown again; the game stays paused");
    UpdatePaused();
}

void WebApp::SetPortrait(bool portrait) {
    if (portrait == portrait_ || !engine_) return;
    portrait_ = portrait;
    log_.Write(portrait ? "web: portrait; the turn screen shows and the game pauses"
                        : "web: landscape again; the game stays paused");
    UpdatePaused();
}

void WebApp::Resize(int cssWidth, int cssHeight) {
    if (!window_ || cssWidth <= 0 || cssHeight <= 0) return;
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    SDL_SetWindowSize(window_, cssWidth, cssHeight);
    ChooseTextSize();
    RefitCanvas();
}

void WebApp::ChooseTextSize() {
    // A phone-sized screen (less than kPhoneTextBelow CSS pixels high) draws
    // the pictures with words as their twins with larger letters.
    const bool phone = cssHeight_ > 0 && cssHeight_ < kPhoneTextBelow;
    const std::string variant = phone ? "_phone" : "";
    if (renderer_->textureVariant() == variant) return;
    renderer_->SetTextureVariant(variant);
    log_.Write(phone ? "web: phone-sized screen: the larger words" : "web: the words at their own size");
}

void WebApp::RefitCanvas() {
    int w = 0, h = 0;
    renderer_->OutputSize(w, h);
    if (w > 0 && h > 0 && (w != engine_->ScreenWidth() || h != engine_->ScreenHeight())) {
        engine_->SetScreenSize(w, h);
        char buf[96];
        std::snprintf(buf, sizeof buf, "web: canvas refitted to %dx%d pixels", w, h);
        log_.Write(buf);
    }
    ApplySafeArea();
}

void WebApp::SetSafeArea(float left, float top, float right, float bottom) {
    safeCss_[0] = left;
    safeCss_[1] = top;
    safeCss_[2] = right;
    safeCss_[3] = bottom;
    ApplySafeArea();
}

void WebApp::ApplySafeArea() {
    if (!engine_ || cssWidth_ <= 0) return;
    // CSS pixels to the canvas's own pixels.
    const float k = static_cast<float>(engine_->ScreenWidth()) / static_cast<float>(cssWidth_);
    const platform::Engine::SafeArea insets{safeCss_[0] * k, safeCss_[1] * k, safeCss_[2] * k, safeCss_[3] * k};
    if (insets == engine_->safeArea()) return;
    engine_->SetSafeArea(insets);
    char buf[160];
    std::snprintf(buf, sizeof buf, "web: safe area insets %.0f %.0f %.0f %.0f CSS pixels (left top right bottom)", safeCss_[0],
                  safeCss_[1], safeCss_[2], safeCss_[3]);
    log_.Write(buf);
}

std::string WebApp::TouchTargets() const {
    if (!engine_ || cssWidth_ <= 0) return "[]";
    const float toCss = static_cast<float>(cssWidth_) / static_cast<float>(std::max(1, engine_->ScreenWidth()));
    const float minSize = engine_->minTouchSize();
    std::string out = "[";
    engine_->scene().ForEachActive([&](platform::GameObject& o) {
        auto* col = o.GetComponent<platform::Collider2D>();
        if (!col || !col->handCursor || !col->enabled() || col->shape != platform::Collider2D::Shape::Box) return;
        const platform::Vec3 s = o.lossyScale();
        if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return;
        auto box = [&](float hw, float hh) {
            float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
            for (int k = 0; k < 4; ++k) {
                const platform::Vec3 local{col->offset.x + ((k & 1) ? hw : -hw), col->offset.y + ((k & 2) ? hh : -hh), 0};
                const platform::Vec3 px = engine_->camera().WorldToScreen(o.TransformPoint(local));
                l = std::min(l, px.x * toCss);
                r = std::max(r, px.x * toCss);
                t = std::min(t, px.y * toCss);
                b = std::max(b, px.y * toCss);
            }
            char buf[96];
            std::snprintf(buf, sizeof buf, "[%.1f, %.1f, %.1f, %.1f]", l, t, r, b);
            return std::string(buf);
        };
        const float hw = col->size.x * 0.5f, hh = col->size.y * 0.5f;
        const float phw = std::max(hw, minSize * 0.5f / std::fabs(s.x)), phh = std::max(hh, minSize * 0.5f / std::fabs(s.y));
        std::string name;
        for (char c : o.name())
            if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) name += c;
        if (out.size() > 1) out += ", ";
        out += "{\"name\": \"" + name + "\", \"art\": " + box(hw, hh) + ", \"touch\": " + box(phw, phh) + "}";
    });
    return out + "]";
}

std::string WebApp::DrawnText() {
    if (!engine_ || !renderer_ || cssHeight_ <= 0) return "[]";
    if (!textCapsRead_) {
        // "text NAME CAP" lines of the art baker: the smallest letters of
        // each picture with words, in the picture's pixels.
        textCapsRead_ = true;
        if (FILE* f = std::fopen((config_.assetsDir + "/text.txt").c_str(), "r")) {
            char name[128];
            double cap = 0;
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "text %127s %lf", name, &cap) == 2 && cap > 0) textCaps_[name] = cap;
            std::fclose(f);
        }
    }
    std::vector<platform::DrawItem> items;
    engine_->CollectDrawList(items);
    // World units to CSS pixels, up the screen.
    const platform::Vec3 a = engine_->camera().WorldToScreen({0, 0, 0}), b = engine_->camera().WorldToScreen({0, 1, 0});
    const float cssPerWorld = std::fabs(a.y - b.y) * static_cast<float>(cssHeight_) /
                              static_cast<float>(std::max(1, engine_->ScreenHeight()));
    std::map<std::string, double> smallest;
    const std::string& variant = renderer_->textureVariant();
    for (const platform::DrawItem& item : items) {
        std::string key(item.texture);
        if (!variant.empty() && textCaps_.count(key + variant)) key += variant;
        auto cap = textCaps_.find(key);
        if (cap == textCaps_.end() || item.color.a <= 0.05f) continue;
        int tw = 0, th = 0;
        if (!renderer_->TextureSize(item.texture, tw, th) || th <= 0) continue;
        const double shownPixels = static_cast<double>(th) * std::fabs(item.uv.h);
        if (shownPixels <= 0) continue;
        const double css = cap->second * static_cast<double>(std::fabs(item.height) * cssPerWorld) / shownPixels;
        auto [it, fresh] = smallest.emplace(std::string(item.texture) + (key.size() > item.texture.size() ? "*" : ""), css);
        if (!fresh) it->second = std::min(it->second, css);
    }
    std::string out = "[";
    for (const auto& [marked, css] : smallest) {
        // "*": drawn as its twin with larger words.
        const bool twin = !marked.empty() && marked.back() == '*';
        const std::string name = twin ? marked.substr(0, marked.size() - 1) : marked;
        char buf[240];
        std::snprintf(buf, sizeof buf, "%s{\"texture\": \"%s\", \"twin\": %s, \"capCss\": %.2f}", out.size() > 1 ? ", " : "",
                      name.c_str(), twin ? "true" : "false", css);
        out += buf;
    }
    return out + "]";
}

std::string WebApp::TargetAt(float cssX, float cssY) {
    if (!engine_ || cssWidth_ <= 0) return "";
    const float k = static_cast<float>(engine_->ScreenWidth()) / static_cast<float>(cssWidth_);
    platform::GameObject* o = engine_->TouchTargetAt(cssX * k, cssY * k);
    return o ? o->name() : "";
}

void WebApp::UnlockSound() {
    if (!audio_ || audio_->deviceOpen()) return;
    if (audio_->OpenDevice()) {
        soundsPending_ = true;
        log_.Write("web: sound unlocked by the first touch");
    }
}

void WebApp::AssetArrived(const std::string& name) { renderer_->Forget(name); }

// --- Events

void WebApp::HandleEvent(const SDL_Event& e) {
    // CSS pixels to canvas pixels.
    auto toPixels = [&](float x, float y, float& px, float& py) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        renderer_->OutputSize(dw, dh);
        px = ww > 0 ? x * dw / ww : x;
        py = wh > 0 ? y * dh / wh : y;
    };
    const bool device = e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED;
    if (stopped_ && e.type != SDL_WINDOWEVENT && !device) {
        // Nothing reaches a game that is not shown; a finger held through
        // it starts afresh.
        pointer_.Release();
        return;
    }
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
        lastInputAt_ = emscripten_get_now();
        if (slowFrames_) {
            slowFrames_ = false;
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
        }
        break;
    default: break;
    }
    switch (e.type) {
    case SDL_WINDOWEVENT:
        // In portrait the game keeps its landscape size under the turn
        // screen; the page refits it when the phone is turned back.
        if ((e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) && !portrait_)
            RefitCanvas();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: pointer_.Handle(e, *engine_, toPixels); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: pads_.Handle(e, *engine_, log_, "web"); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A keyboard beside the page plays as on the desktop (the page owns
        // full screen, so F11 is left to the browser).
        const Key key = desktop::KeyOf(e.key.keysym.scancode);
        if (key == Key::None) break;
        if (e.type == SDL_KEYDOWN)
            engine_->KeyDown(key, e.key.repeat != 0, (e.key.keysym.mod & KMOD_SHIFT) != 0);
        else
            engine_->KeyUp(key);
        break;
    }
    default: break;
    }
}

}  // namespace platform::web

// --- Calls from the page

extern "C" {

// Like the calls below, this does nothing when no app exists, so the page may call it before the
// app is built or after it is gone.
EMSCRIPTEN_KEEPALIVE void broadside_set_hidden(int hidden) {
    if (auto* app = platform::web::WebApp::Current()) app->SetHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void broadside_set_portrait(int portrait) {
    if (auto* app = platform::web::WebApp::Current()) app->SetPortrait(portrait != 0);
}

EMSCRIPTEN_KEEPALIVE void broadside_resize(int cssWidth, int cssHeight) {
    if (auto* app = platform::web::WebApp::Current()) app->Resize(cssWidth, cssHeight);
}

// Called by the page inside the first touch's (or key's) event handler,
// where the browser allows an AudioContext to start.
// The page's safe-area insets (env(safe-area-inset-*)), CSS pixels.
EMSCRIPTEN_KEEPALIVE void broadside_set_safe_area(double left, double top, double right, double bottom) {
    if (auto* app = platform::web::WebApp::Current())
        app->SetSafeArea(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                         static_cast<float>(bottom));
}

// Quiet-page frames on (1, the default) or off (0): tests and figures.
EMSCRIPTEN_KEEPALIVE void broadside_set_quiet_frames(int on) {
    if (auto* app = platform::web::WebApp::Current()) app->SetQuietFrames(on != 0);
}

EMSCRIPTEN_KEEPALIVE void broadside_unlock_sound() {
    if (auto* app = platform::web::WebApp::Current()) app->UnlockSound();
}

EMSCRIPTEN_KEEPALIVE void broadside_asset_arrived(const char* name) {
    if (auto* app = platform::web::WebApp::Current()) app->AssetArrived(name ? name : "");
}

// The controls that take touches now, as JSON text (valid until the next
// call): for each, its name, and its art's and its touch area's boxes in CSS
// pixels [left, top, right, bottom] (tests measure the finger sizes so).
EMSCRIPTEN_KEEPALIVE const char* broadside_touch_targets() {
    static std::string text;
    auto* app = platform::web::WebApp::Current();
    text = app ? app->TouchTargets() : "[]";
    return text.c_str();
}

// The pictures with words drawn now and the cap height of their smallest
// letters in CSS pixels, as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* broadside_drawn_text() {
    static std::string text;
    auto* app = platform::web::WebApp::Current();
    text = app ? app->DrawnText() : "[]";
    return text.c_str();
}

// The name of what a touch-down at the CSS pixel would go to ("" for none).
EMSCRIPTEN_KEEPALIVE const char* broadside_target_at(double cssX, double cssY) {
    static std::string text;
    auto* app = platform::web::WebApp::Current();
    text = app ? app->TargetAt(static_cast<float>(cssX), static_cast<float>(cssY)) : "";
    return text.c_str();
}

// The page's counters as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* broadside_stats() {
    // Static because the page reads the text after the function has returned. Without an app the
    // answer is an empty object, which still parses as JSON.
    static std::string text;
    auto* app = platform::web::WebApp::Current();
    text = app ? app->Stats() : "{}";
    return text.c_str();
}

}  // extern "C"
