/*
 * Draws lists of textured quads through SDL and converts pictures to and from pixel memory. Draw
 * maps each item from view units to pixels, cuts wrapping texture windows into pieces and collects
 * vertices in shared arrays, which Flush sends whenever the texture changes, so the list's order
 * is kept. Textures come from a name-keyed cache that Find fills on demand and AddTexture fills or
 * replaces. The renderer object owns the SDL renderer, its textures and, when offscreen, the
 * target surface. Draw only prepares the frame; Present shows it.
 */
#include "platform/desktop/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Out-of-range values are clamped before scaling, so the cast cannot wrap; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// Integer-aligned cells of the range [start, start + length): (cellStart, cellEnd) pairs.
void Cells(float start, float length, std::vector<std::pair<float, float>>& out) {
    out.clear();
    const float end = start + length;
    constexpr float kEps = 1e-4f;
    // A window inside one repeat, give or take the tolerance, stays a single piece. Without the
    // tolerance, rounding in a window such as 0 to 1.00001 would add a sliver quad.
    if (start >= -kEps && end <= 1 + kEps) {
        out.emplace_back(start, end);
        return;
    }
    float a = start;
    while (a < end - kEps && out.size() < static_cast<size_t>(kMaxWrapPieces)) {
        // Each piece ends at the next whole number: start 0.5 and length 2 give (0.5, 1), (1, 2)
        // and (2, 2.5). The epsilon makes a start of 0.99995 count as 1, so no sliver is cut
        // there.
        float b = std::min(end, std::floor(a + kEps) + 1);
        out.emplace_back(a, b);
        a = b;
    }
}

}  // namespace

// --- Creation

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, std::string assetsDir, Log& log)
    : renderer_(renderer), target_(target), assetsDir_(std::move(assetsDir)), log_(log) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        driverName_ = info.name ? info.name : "?";
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || driverName_ == "software";
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // One white texel lets untextured items use the same geometry path as pictures: white times
    // the vertex colour is the tint itself.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        SDL_UpdateTexture(white_, nullptr, px, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
}

// Textures belong to the renderer, so they go before it; the surface goes last because an
// offscreen renderer draws into it.
SdlRenderer::~SdlRenderer() {
    for (auto& [name, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (white_) SDL_DestroyTexture(white_);
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync, std::string assetsDir, Log& log) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        log.Write(std::string("render: no accelerated renderer (") + SDL_GetError() + "), using the software renderer");
        // The fallback does not ask for vsync, even when the caller wanted it.
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log.Write(std::string("render: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used. The null target marks a
    // window renderer, which has no surface to free.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, std::move(assetsDir), log));
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int w, int h, std::string assetsDir, Log& log) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log.Write(std::string("render: cannot create a ") + std::to_string(w) + "x" + std::to_string(h) +
                  " offscreen surface: " + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log.Write(std::string("render: cannot create the software renderer: ") + SDL_GetError());
        // No SdlRenderer has taken the surface over yet, so it must be freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, std::move(assetsDir), log));
}

void SdlRenderer::OutputSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
}

void SdlRenderer::Present() { SDL_RenderPresent(renderer_); }

// --- Textures

const SdlRenderer::Texture& SdlRenderer::Find(std::string_view name) const {
    // The map's std::less<> comparator allows a lookup by string_view without building a string.
    // Callers must pass a non-empty name, since name.front() is read below.
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    // Starts as a failed entry and is cached even if it stays one, so a bad name costs one load
    // attempt and one log line rather than one per frame.
    Texture t;
    // Asset names are plain names or sub-folders; never a way out of the assets folder.
    if (name.find("..") != std::string_view::npos || name.front() == '/') {
        log_.Write("render: texture name \"" + std::string(name) + "\" is not an asset name; not drawn");
    } else {
        std::string path = assetsDir_ + "/images/" + std::string(name) + ".png";
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            t.texture = SDL_CreateTextureFromSurface(renderer_, s);
            t.w = s->w;
            t.h = s->h;
            SDL_FreeSurface(s);
            if (t.texture) {
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
            } else {
                log_.Write("render: cannot upload texture " + path + ": " + SDL_GetError());
            }
        } else {
            log_.Write("render: missing texture \"" + std::string(name) + "\" (" + IMG_GetError() + "); not drawn");
        }
    }
    // Map nodes do not move, so the returned reference stays valid when other names are added
    // later.
    return textures_.emplace(std::string(name), t).first->second;
}

bool SdlRenderer::TextureSize(std::string_view texture, int& w, int& h) const {
    if (texture.empty()) return false;
    const Texture& t = Find(texture);
    if (!t.texture) return false;
    w = t.w;
    h = t.h;
    return true;
}

void SdlRenderer::AddTexture(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
    // Extra bytes are accepted and ignored; too few would make the upload read past the end of the
    // vector. The sizes are widened before multiplying so that large pictures do not overflow int.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        log_.Write("render: picture \"" + name + "\" has no pixels or the wrong size; not added");
        return;
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) {
        log_.Write("render: cannot create texture \"" + name + "\": " + SDL_GetError());
        return;
    }
    SDL_UpdateTexture(tex, nullptr, rgba.data(), w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // An existing entry is replaced, including one cached as failed by Find. The old texture is
    // destroyed only now, when its successor exists, so a failed creation leaves the old picture
    // usable.
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it->second = {tex, w, h};
    } else {
        textures_.emplace(name, Texture{tex, w, h});
    }
}

// --- Drawing

void SdlRenderer::Flush(SDL_Texture* texture) {
    // Draw's first texture change arrives here with nothing collected and must not count as a
    // batch.
    if (indices_.empty()) return;
    // The arrays run in parallel: two floats of position, four colour bytes and two floats of
    // texture coordinate per vertex. All three must hold the same number of vertices.
    SDL_RenderGeometryRaw(renderer_, texture, xy_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(rgba_.data()), 4, uv_.data(), 2 * sizeof(float),
                          static_cast<int>(xy_.size() / 2), indices_.data(), static_cast<int>(indices_.size()),
                          sizeof(int));
    ++lastBatches_;
    // Clearing keeps the vectors' capacity, so later batches can reuse the memory.
    xy_.clear();
    rgba_.clear();
    uv_.clear();
    indices_.clear();
}

void SdlRenderer::Draw(const ViewInfo& view, const std::vector<DrawItem>& items) {
    lastItems_ = lastBatches_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // An empty view would divide by zero in the scales below; the frame then stays black.
    if (view.viewportW <= 0 || view.viewportH <= 0 || view.right == view.left || view.top == view.bottom) return;
    const SDL_Rect clip{view.viewportX, view.viewportY, view.viewportW, view.viewportH};
    SDL_RenderSetClipRect(renderer_, &clip);

    // Pixels per view unit: a view from -8 to 8 in an 800-pixel viewport gives 50. The y scale is
    // measured down from the top because view y points up and pixel y points down.
    const float sx = view.viewportW / (view.right - view.left);
    const float sy = view.viewportH / (view.top - view.bottom);
    auto toPixel = [&](float x, float y, float& px, float& py) {
        px = view.viewportX + (x - view.left) * sx;
        py = view.viewportY + (view.top - y) * sy;
    };

    std::vector<std::pair<float, float>> uCells, vCells;
    SDL_Texture* current = nullptr;
    for (const DrawItem& item : items) {
        // Invisible items are dropped before the texture test, so they neither load a texture nor
        // break a batch.
        if (item.color.a <= 0) continue;
        SDL_Texture* tex = white_;
        if (!item.texture.empty()) {
            tex = Find(item.texture).texture;
            if (!tex) continue;
        }
        // Only neighbours in the list share a batch. Sorting by texture would change which item
        // lies on top.
        if (tex != current) {
            Flush(current);
            current = tex;
        }
        ++lastItems_;

        // The texture window, normalised to positive extents (a negative
        // tiling mirrors the picture).
        float u0 = item.uv.u, uw = item.uv.w, v0 = item.uv.v, vh = item.uv.h;
        bool flipU = item.flipX, flipV = false;
        // Moves the start to the low end and turns the direction into a flip: u 0.25 with w -0.25
        // becomes the window 0 to 0.25, mirrored.
        if (uw < 0) { u0 += uw; uw = -uw; flipU = !flipU; }
        if (vh < 0) { v0 += vh; vh = -vh; flipV = true; }
        if (uw <= 0 || vh <= 0) continue;
        // The white texel looks the same everywhere, so any window is replaced by one full repeat
        // and the quad is never cut.
        if (tex == white_) { u0 = v0 = 0; uw = vh = 1; }
        Cells(u0, uw, uCells);
        Cells(v0, vh, vCells);

        // The software renderer turns two triangles that look like an
        // upright rectangle into a plain copy, losing any mirror or quarter
        // turn; a fan of four triangles keeps such quads out of that path.
        const bool mirrored = (flipU != flipV) != ((item.width < 0) != (item.height < 0));
        const bool fan = software_ && (mirrored || std::fmod(item.rotation, 360.0f) != 0);
        const float rad = item.rotation * kPi / 180.0f;
        const float c = std::cos(rad), s = std::sin(rad);
        const uint8_t col[4] = {ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b), ToByte(item.color.a)};
        // Local point (a, b) of the quad, 0..1 from its top-left, to pixels.
        auto corner = [&](float a, float b) {
            // Offsets are taken from the centre, about which the item turns; 0.5 - b is reversed
            // because b runs down while view y runs up.
            float lx = (a - 0.5f) * item.width, ly = (0.5f - b) * item.height;
            float px, py;
            toPixel(item.center.x + lx * c - ly * s, item.center.y + lx * s + ly * c, px, py);
            xy_.push_back(px);
            xy_.push_back(py);
            rgba_.insert(rgba_.end(), col, col + 4);
        };
        for (auto [ua, ub] : uCells) {
            // The whole repeat this piece lies in; subtracting it brings the texture coordinates
            // back to 0..1. The epsilon matches the one in Cells, so a start just under a whole
            // number falls in the same repeat there and here.
            const float cellU = std::floor(ua + 1e-4f);
            for (auto [va, vb] : vCells) {
                const float cellV = std::floor(va + 1e-4f);
                // Where this piece sits inside the quad (0..1 each way).
                float a0 = (ua - u0) / uw, a1 = (ub - u0) / uw;
                float b0 = (va - v0) / vh, b1 = (vb - v0) / vh;
                if (flipU) { a0 = 1 - a0; a1 = 1 - a1; }
                if (flipV) { b0 = 1 - b0; b1 = 1 - b1; }
                // Taken before the corners are added, so the indices below refer to this piece's
                // own vertices within the batch.
                const int base = static_cast<int>(xy_.size() / 2);
                corner(a0, b0);
                corner(a1, b0);
                corner(a1, b1);
                corner(a0, b1);
                const float tu0 = ua - cellU, tu1 = ub - cellU, tv0 = va - cellV, tv1 = vb - cellV;
                const float uvs[8] = {tu0, tv0, tu1, tv0, tu1, tv1, tu0, tv1};
                uv_.insert(uv_.end(), uvs, uvs + 8);
                if (fan) {
                    // The centre is a fifth vertex. corner adds its position and colour, and the
                    // two pushes after it add the texture coordinates that keep the arrays in
                    // step.
                    corner((a0 + a1) * 0.5f, (b0 + b1) * 0.5f);
                    uv_.push_back((tu0 + tu1) * 0.5f);
                    uv_.push_back((tv0 + tv1) * 0.5f);
                    // Hides the cosine c in this block; corner still uses the outer one.
                    const int c = base + 4;
                    const int idx[12] = {base, base + 1, c, base + 1, base + 2, c, base + 2, base + 3, c, base + 3, base, c};
                    indices_.insert(indices_.end(), idx, idx + 12);
                } else {
                    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
                    indices_.insert(indices_.end(), idx, idx + 6);
                }
            }
        }
    }
    // No texture change follows the last run, so it is sent here.
    Flush(current);
}

// For a window, call this after Draw and before Present, since SDL does not promise the back
// buffer's contents once it has been presented.
bool SdlRenderer::SavePng(const std::string& path) {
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
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        log_.Write("screenshot: cannot write " + path + ": " + IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

// --- Pictures on disk and in memory

namespace {

// Takes over `loaded` and frees it whether or not the conversion works. The outputs are written
// only after the conversion has succeeded.
bool SurfaceToRgba(SDL_Surface* loaded, int& w, int& h, std::vector<uint8_t>& rgba, std::string& error) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    w = s->w;
    h = s->h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(s);
    // Rows are copied one by one because a surface's pitch may be larger than w * 4, while the
    // result is tightly packed.
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * w * 4, static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace

bool ReadPngRgba(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba, std::string* error) {
    std::string why;
    SDL_Surface* s = IMG_Load(path.c_str());
    // When loading fails, the comma expression stores the reason and yields false.
    bool ok = s ? SurfaceToRgba(s, w, h, rgba, why) : (why = IMG_GetError(), false);
    if (!ok && error) *error = why;
    return ok;
}

bool DecodePictureRgba(const std::string& bytes, int& w, int& h, std::vector<uint8_t>& rgba, std::string& error) {
    // SDL reads straight from `bytes` without copying, so the string must stay alive and unchanged
    // until the decoding below is done.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // The 1 makes SDL_image close rw, on failure as well, so it must not be closed again here.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        error = std::string("not a picture (") + IMG_GetError() + ")";
        return false;
    }
    return SurfaceToRgba(s, w, h, rgba, error);
}

}  // namespace platform::desktop
