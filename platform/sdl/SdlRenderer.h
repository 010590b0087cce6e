#pragma once
// --- Drawing
// Turns the engine's draw list into pixels: every item is a textured quad
// (uv sub-rectangle, rotation, signed scale, flip, tint and alpha) mapped
// through the camera's view into its letterboxed viewport; bars stay black.
//
// Two ways to get there, chosen when the renderer is made:
//  - a GPU SDL_Renderer: runs of items that share a texture go out as one
//    geometry batch;
//  - no real GPU (none at all, or an OpenGL driver that is itself software,
//    such as llvmpipe under a virtual X server; and every offscreen run): our
//    own rasteriser (SoftwareRaster.h) draws into a surface that is copied to
//    the window, or saved as the screenshot.
// SDL's own software renderer can stand in for a GPU (tests of the GPU path).
//
// Textures are loaded on first use from "<assets>/images/<name>.png"; a name
// that cannot be loaded is logged once and its items are skipped. Pictures
// downloaded at run time come in through AddTexture.
//
// Texture memory has a budget: once the textures held pass it, those not
// drawn for a while (least recently drawn first) are let go until it fits
// again, so the backgrounds of levels played earlier do not pile up. Large
// pictures (backdrops, the loading screen) not drawn for a while are let go
// even within the budget: no page shows them any more. A texture
// let go keeps its size and is loaded again when it is next drawn. Pictures
// added through AddTexture have no file to come back from and always stay.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Render.h"
#include "platform/Services.h"
#include "platform/sdl/SoftwareRaster.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform::desktop {

class SdlRenderer : public RenderBackend {
public:
    // A renderer for a window: a GPU SDL_Renderer (with vsync when asked)
    // when the machine has a real one, the rasteriser otherwise. nullptr
    // (logged) when neither works.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync, std::string assetsDir, Log& log);
    // A window-less renderer drawing into a w x h surface: the rasteriser, or
    // SDL's software SDL_Renderer when `sdlSoftware` (to exercise the GPU path).
    static std::unique_ptr<SdlRenderer> Offscreen(int w, int h, std::string assetsDir, Log& log, bool sdlSoftware = false);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the target and draws the list (call Present() to show it).
    void Draw(const ViewInfo& view, const std::vector<DrawItem>& items) override;
    bool TextureSize(std::string_view texture, int& w, int& h) const override;
    void AddTexture(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) override;

    // Shows what the last Draw changed (nothing at all when it changed nothing).
    void Present();
    // The next Draw paints the whole picture again (the window was uncovered,
    // resized, or its pixels are otherwise not ours any more).
    void Invalidate();
    // The last Draw found the picture unchanged and painted nothing.
    bool lastDrawUnchanged() const { return unchanged_; }
    // Writes what was last drawn as a PNG; false (logged) on failure.
    bool SavePng(const std::string& path);
    // Writes the surface to `path` as a PNG, every write checked; false (logged) on failure.
    bool WritePng(SDL_Surface* s, const std::string& path);
    // The drawing target's size in pixels (the window's drawable size).
    void OutputSize(int& w, int& h) const;
    // A window-less renderer draws into a new w x h surface from now on (a
    // run that resizes its screen as a window would be); false (logged) when
    // there is no such surface or it cannot be made.
    bool ResizeOffscreen(int w, int h);
    // "raster", or the SDL_Renderer's driver ("opengl", "software", ...).
    const std::string& driverName() const { return driverName_; }
    bool rasterised() const { return renderer_ == nullptr; }
    // Present() waits for the display's refresh.
    bool vsync() const { return vsync_; }
    // Items drawn and geometry batches sent in the last Draw (figures, tests).
    int lastItemCount() const { return lastItems_; }
    int lastBatchCount() const { return lastBatches_; }
    // GPU path: pictures painted so far and the pixels they covered (the
    // clear and every quad; what the GPU was asked to fill).
    uint64_t paintCount() const { return paints_; }
    uint64_t pixelsPainted() const { return pixelsPainted_; }
    // GPU path: while set, a list that differs from the picture on screen in
    // at most kSmallChangeItems items (same textures in the same order) is
    // not painted: the picture stays until a Draw without the hold. A page
    // with only decoration moving is so drawn at a lower rate.
    void SetHoldSmallChanges(bool hold) { holdSmallChanges_ = hold; }
    static constexpr int kSmallChangeItems = 3;
    // Clears the whole target before every paint, even under a backdrop
    // that covers it (the figures of before).
    void SetClearAlways(bool always) { clearAlways_ = always; }
    // The last Draw was held back by SetHoldSmallChanges.
    bool lastDrawHeld() const { return held_; }
    // The last Draw differed from the picture on screen in at most
    // kSmallChangeItems items (held back or painted).
    bool lastChangeSmall() const { return smallChange_; }

    // A picture that could not be loaded is tried again when next drawn (its
    // file has arrived since: the browser build loads some pictures later).
    void Forget(std::string_view name);
    // Draws each picture NAME as NAME + suffix where the assets have that
    // twin ("_phone": larger words for small screens; "" for none).
    void SetTextureVariant(std::string suffix);
    const std::string& textureVariant() const { return variant_; }

    // Textures held past `bytes` are let go once not drawn for `idleDraws` Draws.
    void SetTextureBudget(size_t bytes, int idleDraws);
    static constexpr size_t kTextureBudgetBytes = size_t{20} << 20;
    static constexpr int kTextureIdleDraws = 120;   // two seconds at 60 frames a second
    // A picture this large is let go once idle even within the budget (a
    // page's backdrop, the loading screen); one of kMiddleIdleBytes or more
    // once idle kMiddleIdleTimes as long (an explosion sheet of a colour
    // that has not burst for a while, the loading wheel).
    static constexpr size_t kLargeIdleBytes = size_t{2} << 20;
    static constexpr size_t kMiddleIdleBytes = size_t{768} << 10;
    static constexpr int kMiddleIdleTimes = 4;
    // Pixel memory of the textures held now, and whether one is held.
    size_t textureBytes() const { return heldBytes_; }
    bool TextureHeld(std::string_view name) const;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* canvas, std::string assetsDir, Log& log);
    struct Texture {
        bool ok = false;                  // false: could not be loaded (logged once)
        bool fromFile = true;             // false: added at run time, never let go
        bool opaque = false;              // every pixel fully opaque: drawn without blending when it can be
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;   // GPU path
        RasterTexture raster;             // rasteriser path
        size_t bytes = 0;                 // pixel memory held; 0 once let go
        uint64_t lastDrawn = 0;           // the Draw that last showed it
    };
    // The texture of a name, loaded (again) when not held; `draw`: it is being
    // drawn now. With the name's TextureId, found again without the name.
    const Texture& Find(std::string_view name, bool draw, TextureId id = 0) const;
    bool Load(const std::string& name, Texture& t) const;
    void Store(const std::string& name, Texture t);
    void Release(Texture& t) const;
    void LetGoIdleTextures();
    void DrawGpu(const ViewInfo& view, const std::vector<DrawItem>& items);
    void DrawRaster(const ViewInfo& view, const std::vector<DrawItem>& items);
    // Sends the batch; `blend` false when every item in it is opaque.
    void Flush(SDL_Texture* texture, bool blend = true);
    bool EnsureCanvas();

    SDL_Renderer* renderer_;              // nullptr: the rasteriser draws
    SDL_Window* window_;                  // rasteriser in a window
    SDL_Surface* canvas_;                 // rasteriser target, or the offscreen surface
    std::string assetsDir_;
    Log& log_;
    std::string driverName_;
    bool sdlSoftware_ = false;            // SDL's software renderer behind renderer_
    bool vsync_ = false;
    bool drewToScreen_ = false;           // the last Draw went straight into the window's framebuffer
    SDL_Texture* white_ = nullptr;        // plain tinted quads (GPU path)
    mutable std::map<std::string, Texture, std::less<>> textures_;
    mutable std::vector<Texture*> byId_;  // entries of textures_ by TextureId, once looked up
    std::string variant_;
    mutable size_t heldBytes_ = 0;
    uint64_t draws_ = 0;                  // Draw calls so far
    uint64_t nextSweep_ = 0;              // no look for idle textures before this Draw
    size_t budget_ = kTextureBudgetBytes;
    int idleDraws_ = kTextureIdleDraws;
    std::vector<std::map<std::string, Texture, std::less<>>::iterator> idle_;  // sweep scratch
    std::vector<float> xy_;               // batch under construction
    std::vector<uint8_t> rgba_;
    std::vector<float> uv_;
    std::vector<int> indices_;
    int lastItems_ = 0, lastBatches_ = 0;
    // Frame after frame: the rasteriser repaints what changed; the GPU path
    // skips a frame whose list is the last one's.
    mutable RasterRedraw redraw_;
    std::vector<RasterRect> pending_;     // changed since the last Present
    bool pendingAll_ = true;              // ... everything
    SDL_Surface* lastScreen_ = nullptr;   // the window surface the canvas was last shown on
    struct GpuItem {
        SDL_Texture* texture;
        bool opaque;              // the texture has no transparent pixel
        DrawItem item;
    };
    void PaintGpu(const ViewInfo& view, const std::vector<GpuItem>& items);
    std::vector<GpuItem> lastGpu_, gpu_;
    ViewInfo lastGpuView_;
    mutable bool gpuValid_ = false;
    bool unchanged_ = false;
    bool holdSmallChanges_ = false, held_ = false, smallChange_ = false, clearAlways_ = false;
    uint64_t paints_ = 0, pixelsPainted_ = 0;
};

// Reads a PNG into tightly packed RGBA bytes (tests and tools); false on failure.
bool ReadPngRgba(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba, std::string* error = nullptr);
// Decodes a downloaded PNG or JPEG held in memory into RGBA bytes. Other
// formats are refused, and so is a picture whose header claims a side above
// `maxSide` pixels, before any decoding. Once `stop` is set a decode in
// progress gives up at its next read (false, "stopped").
bool DecodePictureRgba(const std::string& bytes, int maxSide, int& w, int& h, std::vector<uint8_t>& rgba,
                       std::string& error, const std::atomic<bool>* stop = nullptr);

}  // namespace platform::desktop
