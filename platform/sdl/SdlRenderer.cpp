#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Files.h"

// --- Sections
// --- Creation
// --- Textures
// --- Drawing
// --- Pictures on disk and in memory

namespace platform::desktop {

namespace {

constexpr float kPi = 3.14159265358979f;
// A quad whose texture window wraps across many texture repeats is cut into
// one piece per repeat; this bounds the pieces of one quad.
constexpr int kMaxWrapPieces = 64;

uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// Integer-aligned cells of the range [start, start + length): (cellStart, cellEnd) pairs.
void Cells(float start, float length, std::vector<std::pair<float, float>>& out) {
    out.clear();
    const float end = start + length;
    constexpr float kEps = 1e-4f;
    if (start >= -kEps && end <= 1 + kEps) {
        out.emplace_back(start, end);
        return;
    }
    float a = start;
    while (a < end - kEps && out.size() < static_cast<size_t>(kMaxWrapPieces)) {
        float b = std::min(end, std::floor(a + kEps) + 1);
        out.emplace_back(a, b);
        a = b;
    }
}

}  // namespace

// --- Creation

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* canvas, std::string assetsDir, Log& log)
    : renderer_(renderer), window_(window), canvas_(canvas), assetsDir_(std::move(assetsDir)), log_(log) {
    if (!renderer_) {
        driverName_ = "raster";
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        driverName_ = info.name ? info.name : "?";
        sdlSoftware_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || driverName_ == "software";
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const uint32_t px = 0xFFFFFFFFu;
        SDL_UpdateTexture(white_, nullptr, &px, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [name, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (white_) SDL_DestroyTexture(white_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (canvas_) SDL_FreeSurface(canvas_);
}

namespace {

// The OpenGL driver's own name, when the renderer is an OpenGL one.
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// A GPU the kernel knows about (Linux: a DRM node, or the NVIDIA driver's device).
bool HasGpuDevice() {
#ifdef __linux__
    for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
        if (::access(node, F_OK) == 0) return true;
    return false;
#else
    return true;
#endif
}

bool IsSoftwareGl(const std::string& glName) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (glName.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync, std::string assetsDir, Log& log) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A driver the player asked for by name (SDL_RENDER_DRIVER) is used as it is.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Without a GPU device node OpenGL could only be emulated on the CPU;
    // loading it just to find that out costs tens of megabytes and a few
    // hundred milliseconds of start-up.
    if (!chosen && !HasGpuDevice()) {
        log.Note("render: no GPU device; drawing with our own rasteriser");
    } else if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, chosen ? 0 : flags)) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        const std::string name = info.name ? info.name : "";
        const std::string gl = name.rfind("opengl", 0) == 0 ? GlRendererName() : "";
        if (chosen || !IsSoftwareGl(gl))
            return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, window, nullptr, std::move(assetsDir), log));
        log.Write("render: the OpenGL driver is itself software (" + gl + "); drawing with our own rasteriser");
        SDL_DestroyRenderer(r);
    } else {
        log.Write(std::string("render: no GPU renderer (") + SDL_GetError() + "); drawing with our own rasteriser");
    }
    // The window's own framebuffer (shared memory on X11), not one emulated through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
        log.Write(std::string("render: cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, window, nullptr, std::move(assetsDir), log));
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int w, int h, std::string assetsDir, Log& log, bool sdlSoftware) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log.Write(std::string("render: cannot create a ") + std::to_string(w) + "x" + std::to_string(h) +
                  " offscreen surface: " + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = nullptr;
    if (sdlSoftware) {
        r = SDL_CreateSoftwareRenderer(surface);
        if (!r) {
            log.Write(std::string("render: cannot create the software renderer: ") + SDL_GetError());
            SDL_FreeSurface(surface);
            return nullptr;
        }
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, surface, std::move(assetsDir), log));
}

bool SdlRenderer::EnsureCanvas() {
    if (!window_) return canvas_ != nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (canvas_ && canvas_->w == w && canvas_->h == h) return true;
    if (canvas_) SDL_FreeSurface(canvas_);
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas_) {
        log_.Write(std::string("render: cannot create a ") + std::to_string(w) + "x" + std::to_string(h) +
                   " drawing surface: " + SDL_GetError());
        return false;
    }
    SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
    return true;
}

bool SdlRenderer::ResizeOffscreen(int w, int h) {
    if (window_ || renderer_ || !canvas_) {
        log_.Write("render: only the offscreen rasteriser can be resized in place");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log_.Write(std::string("render: cannot create a ") + std::to_string(w) + "x" + std::to_string(h) +
                   " offscreen surface: " + SDL_GetError());
        return false;
    }
    SDL_FreeSurface(canvas_);
    canvas_ = surface;
    return true;
}

void SdlRenderer::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (renderer_) {
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
    } else if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
    } else if (canvas_) {
        w = canvas_->w;
        h = canvas_->h;
    }
}

void SdlRenderer::Present() {
    if (renderer_) {
        if (!unchanged_) SDL_RenderPresent(renderer_);
        return;
    }
    if (!window_) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;  // mid-resize: the next frame has a new surface
    if (screen != lastScreen_) pendingAll_ = true;
    lastScreen_ = screen;
    if (!pendingAll_ && pending_.empty()) return;  // not a pixel changed
    if (!drewToScreen_ && !canvas_) return;
    if (pendingAll_) {
        if (!drewToScreen_) SDL_BlitSurface(canvas_, nullptr, screen, nullptr);
        SDL_UpdateWindowSurface(window_);
    } else {
        std::vector<SDL_Rect> rects;
        rects.reserve(pending_.size());
        for (const RasterRect& r : pending_) {
            SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            if (!drewToScreen_) {
                SDL_Rect to = rect;
                SDL_BlitSurface(canvas_, &rect, screen, &to);
            }
            rects.push_back(rect);
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
    pending_.clear();
    pendingAll_ = false;
}

void SdlRenderer::Invalidate() {
    redraw_.Invalidate();
    gpuValid_ = false;
    pendingAll_ = true;
}

// --- Textures

// Reads the picture of `name` into t (its pixels and size); false (logged) when it cannot.
bool SdlRenderer::Load(const std::string& name, Texture& t) const {
    // Asset names are plain names or sub-folders; never a way out of the assets folder.
    if (name.find("..") != std::string::npos || name.front() == '/') {
        log_.Write("render: texture name \"" + name + "\" is not an asset name; not drawn");
        return false;
    }
    // Opaque pictures may come as JPEG (the browser build packs them so).
    auto fileOf = [&](const std::string& n) {
        std::string path = assetsDir_ + "/images/" + n + ".png";
        if (::access(path.c_str(), R_OK) != 0 && ::access((assetsDir_ + "/images/" + n + ".jpg").c_str(), R_OK) == 0)
            path = assetsDir_ + "/images/" + n + ".jpg";
        return path;
    };
    std::string path = fileOf(name);
    if (!variant_.empty()) {
        // The picture's twin for this screen, where the assets have one.
        std::string twin = fileOf(name + variant_);
        if (::access(twin.c_str(), R_OK) == 0) path = std::move(twin);
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // A PNG with alpha decodes as RGBA bytes, an opaque PNG or a JPEG as RGB
    // bytes: the rasteriser reads those as they are, without a converted
    // copy of the picture held meanwhile (for a backdrop, 3 MB more at the
    // moment it loads).
    const Uint32 format = loaded ? loaded->format->format : 0;
    if (loaded && !renderer_ && (format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_RGB24)) {
        SDL_LockSurface(loaded);
        t.w = loaded->w;
        t.h = loaded->h;
        t.opaque = false;
        const auto* pixels = static_cast<const uint8_t*>(loaded->pixels);
        t.raster = format == SDL_PIXELFORMAT_RGBA32 ? RasterTexture::FromRgba(pixels, loaded->w, loaded->h, loaded->pitch)
                                                    : RasterTexture::FromRgb(pixels, loaded->w, loaded->h, loaded->pitch);
        SDL_UnlockSurface(loaded);
        SDL_FreeSurface(loaded);
        t.bytes = t.raster.bytes();
        return true;
    }
    // ARGB8888 is the rasteriser's layout and every GPU renderer takes it.
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) {
        log_.Write("render: missing texture \"" + name + "\" (" + IMG_GetError() + "); not drawn");
        return false;
    }
    bool ok = false;
    t.w = s->w;
    t.h = s->h;
    // Opaque pictures (backgrounds, map pages) are drawn without blending,
    // which is the same picture for less work (much less on a software GPU).
    t.opaque = renderer_ != nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && t.opaque; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                t.opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    if (renderer_) {
        t.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (t.texture) {
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
            t.bytes = static_cast<size_t>(s->w) * s->h * 4;
            ok = true;
        } else {
            log_.Write("render: cannot upload texture " + path + ": " + SDL_GetError());
        }
    } else {
        SDL_LockSurface(s);
        t.raster = RasterTexture::FromArgb(static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
        SDL_UnlockSurface(s);
        t.bytes = t.raster.bytes();
        ok = true;
    }
    SDL_FreeSurface(s);
    return ok;
}

const SdlRenderer::Texture& SdlRenderer::Find(std::string_view name, bool draw, TextureId id) const {
    Texture* t = id != 0 && id < byId_.size() ? byId_[id] : nullptr;
    bool fresh = false;
    if (!t) {
        auto it = textures_.find(name);
        if (it == textures_.end()) {
            Texture loaded;
            loaded.ok = Load(std::string(name), loaded);
            heldBytes_ += loaded.bytes;
            it = textures_.emplace(std::string(name), std::move(loaded)).first;
            fresh = true;
        }
        t = &it->second;
        if (id != 0) {
            if (byId_.size() <= id) byId_.resize(static_cast<size_t>(id) + 1, nullptr);
            byId_[id] = t;
        }
    }
    if (!fresh && draw && t->ok && t->bytes == 0 && t->fromFile) {
        // Let go earlier; back for this frame. A file that has gone since is
        // logged (by Load) and no longer drawn.
        t->ok = Load(std::string(name), *t);
        heldBytes_ += t->bytes;
    }
    if (draw) t->lastDrawn = draws_;
    return *t;
}

void SdlRenderer::SetTextureVariant(std::string suffix) {
    if (suffix == variant_) return;
    variant_ = std::move(suffix);
    // Every picture from a file is read again, as its twin where there is one.
    for (auto& [name, t] : textures_)
        if (t.fromFile && t.bytes > 0) Release(t);
}

void SdlRenderer::Forget(std::string_view name) {
    auto it = textures_.find(name);
    if (it != textures_.end() && !it->second.ok && it->second.fromFile) {
        textures_.erase(it);
        byId_.clear();
    }
}

bool SdlRenderer::TextureSize(std::string_view texture, int& w, int& h) const {
    if (texture.empty()) return false;
    const Texture& t = Find(texture, false);
    if (!t.ok) return false;
    w = t.w;
    h = t.h;
    return true;
}

bool SdlRenderer::TextureHeld(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() && it->second.bytes > 0;
}

void SdlRenderer::Release(Texture& t) const {
    // Its pixels may be in the picture kept from the last frame.
    redraw_.Invalidate();
    gpuValid_ = false;
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
    t.raster = RasterTexture{};
    heldBytes_ -= t.bytes;
    t.bytes = 0;
}

void SdlRenderer::Store(const std::string& name, Texture t) {
    heldBytes_ += t.bytes;
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        Release(it->second);
        it->second = std::move(t);
    } else {
        textures_.emplace(name, std::move(t));
    }
}

void SdlRenderer::SetTextureBudget(size_t bytes, int idleDraws) {
    budget_ = bytes;
    idleDraws_ = std::max(idleDraws, 1);
    nextSweep_ = 0;
}

// Over the budget: let go of the textures idle longest until it fits, never
// one drawn within the last idleDraws_ Draws (those are in use: letting them
// go would only load them again).
void SdlRenderer::LetGoIdleTextures() {
    if (draws_ < nextSweep_) return;
    // Looks again a little later, not every frame.
    nextSweep_ = draws_ + std::max(1, idleDraws_ / 4);
    idle_.clear();
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.fromFile && it->second.bytes > 0 && draws_ - it->second.lastDrawn >= static_cast<uint64_t>(idleDraws_))
            idle_.push_back(it);
    std::sort(idle_.begin(), idle_.end(), [](auto a, auto b) { return a->second.lastDrawn < b->second.lastDrawn; });
    size_t freed = 0;
    int count = 0;
    for (auto it : idle_) {
        // Within the budget only the large pictures go (a page's backdrop,
        // the loading screen): nothing shown uses them any more.
        // Middling ones (an explosion sheet of a colour that has not burst
        // for a while, the loading wheel) after a longer rest: those in
        // use come back too often to be read again each time.
        if (heldBytes_ <= budget_ &&
            (it->second.bytes < kMiddleIdleBytes ||
             (it->second.bytes < kLargeIdleBytes &&
              draws_ - it->second.lastDrawn < static_cast<uint64_t>(idleDraws_) * kMiddleIdleTimes)))
            continue;
        freed += it->second.bytes;
        ++count;
        Release(it->second);
    }
    idle_.clear();
    if (count == 0) return;
#ifdef __GLIBC__
    malloc_trim(0);  // hand the pages back rather than keep them for the next picture
#endif
    char buf[160];
    std::snprintf(buf, sizeof buf, "render: let go of %d texture%s not drawn lately (%.1f MB); %.1f MB held", count,
                  count == 1 ? "" : "s", freed / 1048576.0, heldBytes_ / 1048576.0);
    log_.Note(buf);   // routine housekeeping: the log file, not the terminal
}

void SdlRenderer::AddTexture(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        log_.Write("render: picture \"" + name + "\" has no pixels or the wrong size; not added");
        return;
    }
    Texture t;
    t.w = w;
    t.h = h;
    t.fromFile = false;
    t.lastDrawn = draws_;
    if (!renderer_) {
        t.raster = RasterTexture::FromRgba(rgba.data(), w, h, w * 4);
        t.bytes = t.raster.bytes();
        t.ok = true;
        Store(name, std::move(t));
        return;
    }
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t.texture) {
        log_.Write("render: cannot create texture \"" + name + "\": " + SDL_GetError());
        return;
    }
    std::vector<uint8_t> argb(rgba.size());
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
    SDL_UpdateTexture(t.texture, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    t.bytes = static_cast<size_t>(w) * h * 4;
    t.ok = true;
    Store(name, std::move(t));
}

// --- Drawing

void SdlRenderer::Draw(const ViewInfo& view, const std::vector<DrawItem>& items) {
    lastItems_ = lastBatches_ = 0;
    ++draws_;
    if (renderer_)
        DrawGpu(view, items);
    else
        DrawRaster(view, items);
    LetGoIdleTextures();
}

void SdlRenderer::DrawRaster(const ViewInfo& view, const std::vector<DrawItem>& items) {
    // A window whose framebuffer has our pixel layout is drawn into directly;
    // otherwise into the canvas, which Present() converts.
    SDL_Surface* target = nullptr;
    if (window_) {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (screen && screen->format->BytesPerPixel == 4 && screen->format->Rmask == 0x00FF0000u &&
            screen->format->Gmask == 0x0000FF00u && screen->format->Bmask == 0x000000FFu)
            target = screen;
    }
    drewToScreen_ = target != nullptr;
    if (!target) {
        if (!EnsureCanvas()) return;
        target = canvas_;
    }
    SDL_LockSurface(target);
    const RasterCanvas canvas{static_cast<uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4};
    lastItems_ = redraw_.Draw(canvas, view, items, [this](const DrawItem& item) -> const RasterTexture* {
        const Texture& t = Find(item.texture, true, item.textureId);
        return t.ok ? &t.raster : nullptr;
    });
    SDL_UnlockSurface(target);
    const auto& changed = redraw_.changed();
    unchanged_ = changed.empty();
    // A long list of small pieces is shown whole.
    if (pending_.size() + changed.size() > 256)
        pendingAll_ = true;
    else
        pending_.insert(pending_.end(), changed.begin(), changed.end());
}

void SdlRenderer::Flush(SDL_Texture* texture, bool blend) {
    if (indices_.empty()) return;
    if (texture) SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometryRaw(renderer_, texture, xy_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(rgba_.data()), 4, uv_.data(), 2 * sizeof(float),
                          static_cast<int>(xy_.size() / 2), indices_.data(), static_cast<int>(indices_.size()),
                          sizeof(int));
    ++lastBatches_;
    xy_.clear();
    rgba_.clear();
    uv_.clear();
    indices_.clear();
}

void SdlRenderer::DrawGpu(const ViewInfo& view, const std::vector<DrawItem>& items) {
    gpu_.clear();
    for (const DrawItem& item : items) {
        if (item.color.a <= 0) continue;
        SDL_Texture* tex = white_;
        bool opaque = false;
        if (!item.texture.empty()) {
            const Texture& t = Find(item.texture, true, item.textureId);
            if (!t.ok) continue;
            tex = t.texture;
            opaque = t.opaque;
        }
        gpu_.push_back({tex, opaque, item});
    }
    // The same list as last time: the picture on screen is already this one.
    auto same = [](const GpuItem& a, const GpuItem& b) {
        const DrawItem &x = a.item, &y = b.item;
        return a.texture == b.texture && x.center.x == y.center.x && x.center.y == y.center.y && x.width == y.width &&
               x.height == y.height && x.rotation == y.rotation && x.uv.u == y.uv.u && x.uv.v == y.uv.v &&
               x.uv.w == y.uv.w && x.uv.h == y.uv.h && x.color.r == y.color.r && x.color.g == y.color.g &&
               x.color.b == y.color.b && x.color.a == y.color.a && x.flipX == y.flipX;
    };
    unchanged_ = window_ && gpuValid_ && gpu_.size() == lastGpu_.size() && view.left == lastGpuView_.left &&
                 view.right == lastGpuView_.right && view.bottom == lastGpuView_.bottom && view.top == lastGpuView_.top &&
                 view.viewportX == lastGpuView_.viewportX && view.viewportY == lastGpuView_.viewportY &&
                 view.viewportW == lastGpuView_.viewportW && view.viewportH == lastGpuView_.viewportH &&
                 std::equal(gpu_.begin(), gpu_.end(), lastGpu_.begin(), same);
    // Held: a list that differs from the picture on screen in only a few
    // items (an idle page's decoration: a pulsing glow, a bobbing sign)
    // waits for the next frame that may paint; the picture stays as it is.
    held_ = smallChange_ = false;
    if (!unchanged_ && window_ && gpuValid_ && gpu_.size() == lastGpu_.size() &&
        view.viewportW == lastGpuView_.viewportW && view.viewportH == lastGpuView_.viewportH &&
        view.left == lastGpuView_.left && view.right == lastGpuView_.right && view.bottom == lastGpuView_.bottom &&
        view.top == lastGpuView_.top) {
        int differ = 0;
        for (size_t i = 0; i < gpu_.size() && differ <= kSmallChangeItems; ++i) {
            if (gpu_[i].texture != lastGpu_[i].texture) {
                differ = kSmallChangeItems + 1;
                break;
            }
            if (!same(gpu_[i], lastGpu_[i])) ++differ;
        }
        smallChange_ = differ <= kSmallChangeItems;
        held_ = unchanged_ = smallChange_ && holdSmallChanges_;
    }
    if (unchanged_) {
        lastItems_ = static_cast<int>(gpu_.size());
        return;
    }
    PaintGpu(view, gpu_);
    ++paints_;
    std::swap(lastGpu_, gpu_);
    lastGpuView_ = view;
    gpuValid_ = true;
}

void SdlRenderer::PaintGpu(const ViewInfo& view, const std::vector<GpuItem>& items) {
    lastItems_ = lastBatches_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // A first item that is opaque, upright and covers the whole target (a
    // page's backdrop) paints every pixel anyway: no clear under it.
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    bool covered = false;
    if (!clearAlways_ && !items.empty() && view.viewportX == 0 && view.viewportY == 0 && view.viewportW == ow &&
        view.viewportH == oh && view.right != view.left && view.top != view.bottom) {
        const GpuItem& g = items.front();
        const DrawItem& d = g.item;
        const float sx = view.viewportW / (view.right - view.left), sy = view.viewportH / (view.top - view.bottom);
        const float hw = std::fabs(d.width) * 0.5f * sx, hh = std::fabs(d.height) * 0.5f * sy;
        const float cx = (d.center.x - view.left) * sx, cy = (view.top - d.center.y) * sy;
        covered = g.opaque && g.texture != white_ && ToByte(d.color.a) == 255 && std::fmod(d.rotation, 360.0f) == 0 &&
                  d.uv.w != 0 && d.uv.h != 0 && cx - hw <= 0 && cy - hh <= 0 && cx + hw >= static_cast<float>(ow) &&
                  cy + hh >= static_cast<float>(oh);
    }
    if (!covered) {
        SDL_RenderClear(renderer_);
        pixelsPainted_ += static_cast<uint64_t>(ow) * static_cast<uint64_t>(oh);
    }
    if (view.viewportW <= 0 || view.viewportH <= 0 || view.right == view.left || view.top == view.bottom) return;
    const SDL_Rect clip{view.viewportX, view.viewportY, view.viewportW, view.viewportH};
    SDL_RenderSetClipRect(renderer_, &clip);

    const float sx = view.viewportW / (view.right - view.left);
    const float sy = view.viewportH / (view.top - view.bottom);
    auto toPixel = [&](float x, float y, float& px, float& py) {
        px = view.viewportX + (x - view.left) * sx;
        py = view.viewportY + (view.top - y) * sy;
    };

    std::vector<std::pair<float, float>> uCells, vCells;
    SDL_Texture* current = nullptr;
    bool blend = false;   // some item of the batch needs blending
    for (const GpuItem& g : items) {
        const DrawItem& item = g.item;
        SDL_Texture* tex = g.texture;
        const bool opaque = g.opaque;
        if (tex != current) {
            Flush(current, blend);
            current = tex;
            blend = false;
        }
        blend = blend || !opaque || ToByte(item.color.a) != 255;
        ++lastItems_;
        // Pixels the quad covers, at most the viewport's (the figure of GPU work).
        pixelsPainted_ += static_cast<uint64_t>(std::min(std::fabs(item.width * sx * item.height * sy),
                                                         static_cast<float>(view.viewportW) * static_cast<float>(view.viewportH)));

        // The texture window, normalised to positive extents (a negative
        // tiling mirrors the picture).
        float u0 = item.uv.u, uw = item.uv.w, v0 = item.uv.v, vh = item.uv.h;
        bool flipU = item.flipX, flipV = false;
        if (uw < 0) { u0 += uw; uw = -uw; flipU = !flipU; }
        if (vh < 0) { v0 += vh; vh = -vh; flipV = true; }
        if (uw <= 0 || vh <= 0) continue;
        if (tex == white_) { u0 = v0 = 0; uw = vh = 1; }
        Cells(u0, uw, uCells);
        Cells(v0, vh, vCells);

        // SDL's software renderer turns two triangles that look like an
        // upright rectangle into a plain copy, losing any mirror or quarter
        // turn; a fan of four triangles keeps such quads out of that path.
        const bool mirrored = (flipU != flipV) != ((item.width < 0) != (item.height < 0));
        const bool fan = sdlSoftware_ && (mirrored || std::fmod(item.rotation, 360.0f) != 0);
        const uint8_t col[4] = {ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b), ToByte(item.color.a)};
        const float rad = item.rotation * kPi / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        // Local point (a, b) of the quad, 0..1 from its top-left, to pixels.
        auto corner = [&](float a, float b) {
            float lx = (a - 0.5f) * item.width, ly = (0.5f - b) * item.height;
            float px, py;
            toPixel(item.center.x + lx * c - ly * s, item.center.y + lx * s + ly * c, px, py);
            xy_.push_back(px);
            xy_.push_back(py);
            rgba_.insert(rgba_.end(), col, col + 4);
        };
        for (auto [ua, ub] : uCells) {
            const float cellU = std::floor(ua + 1e-4f);
            for (auto [va, vb] : vCells) {
                const float cellV = std::floor(va + 1e-4f);
                // Where this piece sits inside the quad (0..1 each way).
                float a0 = (ua - u0) / uw, a1 = (ub - u0) / uw;
                float b0 = (va - v0) / vh, b1 = (vb - v0) / vh;
                if (flipU) { a0 = 1 - a0; a1 = 1 - a1; }
                if (flipV) { b0 = 1 - b0; b1 = 1 - b1; }
                const int base = static_cast<int>(xy_.size() / 2);
                corner(a0, b0);
                corner(a1, b0);
                corner(a1, b1);
                corner(a0, b1);
                const float tu0 = ua - cellU, tu1 = ub - cellU, tv0 = va - cellV, tv1 = vb - cellV;
                const float uvs[8] = {tu0, tv0, tu1, tv0, tu1, tv1, tu0, tv1};
                uv_.insert(uv_.end(), uvs, uvs + 8);
                if (fan) {
                    corner((a0 + a1) * 0.5f, (b0 + b1) * 0.5f);
                    uv_.push_back((tu0 + tu1) * 0.5f);
                    uv_.push_back((tv0 + tv1) * 0.5f);
                    const int m = base + 4;
                    const int idx[12] = {base, base + 1, m, base + 1, base + 2, m, base + 2, base + 3, m, base + 3, base, m};
                    indices_.insert(indices_.end(), idx, idx + 12);
                } else {
                    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
                    indices_.insert(indices_.end(), idx, idx + 6);
                }
            }
        }
    }
    Flush(current, blend);
}

namespace {

// PNG bytes of a surface, made in memory so that writing them out is one
// checked write (IMG_SavePNG's buffered file output can lose a write error).
bool EncodePng(SDL_Surface* s, std::string& png, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int whence) -> Sint64 {
        // Only ever asked where it stands, which is the end.
        return whence == RW_SEEK_SET ? 0 : static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    png.clear();
    if (IMG_SavePNG_RW(s, rw, 1) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace

bool SdlRenderer::WritePng(SDL_Surface* s, const std::string& path) {
    std::string png, error;
    if (!EncodePng(s, png, error) || !WriteOutputFile(path, png, error)) {
        log_.Write("screenshot: cannot write " + Printable(path) + ": " + error);
        return false;
    }
    return true;
}

bool SdlRenderer::SavePng(const std::string& path) {
    if (!renderer_) {
        SDL_Surface* shown = drewToScreen_ ? SDL_GetWindowSurface(window_) : canvas_;
        if (!shown) {
            log_.Write("screenshot: cannot write " + Printable(path) + ": nothing drawn");
            return false;
        }
        return WritePng(shown, path);
    }
    // A skipped frame left the drawing target as it was after the last present.
    if (unchanged_) PaintGpu(lastGpuView_, lastGpu_);
    int w = 0, h = 0;
    OutputSize(w, h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        log_.Write(std::string("screenshot: cannot allocate: ") + SDL_GetError());
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) log_.Write(std::string("screenshot: cannot read the frame: ") + SDL_GetError());
    if (ok) ok = WritePng(shot, path);
    SDL_FreeSurface(shot);
    return ok;
}

// --- Pictures on disk and in memory

namespace {

bool SurfaceToRgba(SDL_Surface* loaded, int& w, int& h, std::vector<uint8_t>& rgba, std::string& error) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    w = s->w;
    h = s->h;
    // Sizes and offsets in size_t: a tall picture's rows lie past what an int counts.
    const size_t row = static_cast<size_t>(w) * 4;
    const size_t pitch = static_cast<size_t>(s->pitch);
    rgba.resize(row * static_cast<size_t>(h));
    SDL_LockSurface(s);
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    for (size_t y = 0; y < static_cast<size_t>(h); ++y) std::memcpy(rgba.data() + y * row, pixels + y * pitch, row);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

uint32_t Be16(const std::string& b, size_t at) { return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]); }
uint32_t Be32(const std::string& b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

// The size a JPEG announces in its frame header (the first SOFn marker),
// found by walking the marker segments; false when there is none.
bool JpegSide(const std::string& b, uint32_t& w, uint32_t& h) {
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (uint8_t(b[i]) != 0xFF) return false;
        const uint8_t m = uint8_t(b[i + 1]);
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // markers without a length
            i += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return false;  // image data or the end before any frame header
        const size_t len = Be16(b, i + 2);
        if (len < 2) return false;
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            if (i + 9 > b.size()) return false;
            h = Be16(b, i + 5);
            w = Be16(b, i + 7);
            return true;
        }
        i += 2 + len;
    }
    return false;
}

// Memory read by a decoder that gives up (reads nothing more) once `stop` is
// set, so a decode in progress ends at its next read.
struct StoppableMemory {
    const std::string* bytes;
    size_t at;
    const std::atomic<bool>* stop;
};

SDL_RWops* OpenStoppable(const std::string& bytes, const std::atomic<bool>* stop) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new StoppableMemory{&bytes, 0, stop};
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<StoppableMemory*>(c->hidden.unknown.data1)->bytes->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<StoppableMemory*>(c->hidden.unknown.data1);
        const Sint64 size = static_cast<Sint64>(m->bytes->size());
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->at) : size;
        const Sint64 to = base + offset;
        if (to < 0 || to > size) return SDL_SetError("seek outside the picture");
        m->at = static_cast<size_t>(to);
        return to;
    };
    rw->read = [](SDL_RWops* c, void* out, size_t size, size_t count) -> size_t {
        auto* m = static_cast<StoppableMemory*>(c->hidden.unknown.data1);
        if ((m->stop && m->stop->load()) || size == 0) return 0;
        const size_t n = std::min(count, (m->bytes->size() - m->at) / size);
        std::memcpy(out, m->bytes->data() + m->at, n * size);
        m->at += n * size;
        return n;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* c) -> int {
        delete static_cast<StoppableMemory*>(c->hidden.unknown.data1);
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool ReadPngRgba(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba, std::string* error) {
    std::string why;
    SDL_Surface* s = IMG_Load(path.c_str());
    bool ok = s ? SurfaceToRgba(s, w, h, rgba, why) : (why = IMG_GetError(), false);
    if (!ok && error) *error = why;
    return ok;
}

bool DecodePictureRgba(const std::string& bytes, int maxSide, int& w, int& h, std::vector<uint8_t>& rgba,
                       std::string& error, const std::atomic<bool>* stop) {
    // Only the two formats pictures come in, each with the size its header
    // claims checked before a decoder allocates anything for it.
    static const char kPng[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    uint32_t cw = 0, ch = 0;
    bool png = false;
    if (bytes.size() >= 24 && bytes.compare(0, 8, kPng, 8) == 0 && bytes.compare(12, 4, "IHDR") == 0) {
        png = true;
        cw = Be32(bytes, 16);
        ch = Be32(bytes, 20);
    } else if (bytes.size() >= 4 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8) {
        if (!JpegSide(bytes, cw, ch)) {
            error = "not a picture (a JPEG without a frame header)";
            return false;
        }
    } else {
        error = "not a picture (only PNG and JPEG are read)";
        return false;
    }
    if (cw == 0 || ch == 0 || cw > uint32_t(maxSide) || ch > uint32_t(maxSide)) {
        error = "picture of " + std::to_string(cw) + "x" + std::to_string(ch) + " pixels is " +
                (cw == 0 || ch == 0 ? "empty" : "too large");
        return false;
    }
    SDL_RWops* rw = OpenStoppable(bytes, stop);
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* s = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (stop && stop->load()) {
        if (s) SDL_FreeSurface(s);
        error = "stopped";
        return false;
    }
    if (!s) {
        error = std::string("not a picture (") + IMG_GetError() + ")";
        return false;
    }
    if (s->w != int(cw) || s->h != int(ch)) {  // a decoder that disagrees with the header
        SDL_FreeSurface(s);
        error = "picture does not match the size in its header";
        return false;
    }
    return SurfaceToRgba(s, w, h, rgba, error);
}

}  // namespace platform::desktop
