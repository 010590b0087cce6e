#pragma once
// --- Drawing without a GPU
// A small rasteriser for machines where the only "GPU" is itself software
// (llvmpipe under a virtual X server, headless test machines): each draw item
// is an affine textured quad, sampled nearest from the mip level that suits
// its size, tinted, and blended (premultiplied alpha) into an ARGB8888 canvas.
// Per pixel it costs a few nanoseconds, where the general-purpose software
// paths cost several times that for scaled, turned or tinted sprites.
//
// Figures (one core of a loaded AMD EPYC, benchmarks/raster: frames of real
// play replayed in order through SdlRenderer::Draw): level 15-7 played by the
// bot, about 890 quads a frame, 0.26-0.42 ms a frame at 1280 x 800 and
// 0.21-0.30 ms at 800 x 480 (2.8-4.9 ms and 1.0-1.4 ms when every frame was
// painted whole); the main menu at 1280 x 800, 0.06-0.07 ms (1.0-1.3 ms).
// See RasterRedraw below.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/Render.h"

namespace platform::desktop {

// A texture prepared for the rasteriser: premultiplied ARGB, with halved
// copies (mip levels) for sprites drawn much smaller than their pictures.
struct RasterTexture {
    struct Level {
        int w = 0, h = 0;
        std::vector<uint32_t> px;   // premultiplied 0xAARRGGBB, row-major
        // Per row, the texels [spanLo, spanHi) hold every one that is not
        // wholly transparent (spanLo == spanHi: the row is see-through).
        std::vector<int32_t> spanLo, spanHi;
    };
    // Level 0 always; the halved ones once EnsureMips has run.
    mutable std::vector<Level> levels;
    mutable bool mipsPending = false;   // the halved copies are still to be made
    bool opaque = false;            // every texel has alpha 255
    // Makes the halved copies the first time a sprite wants one (the
    // rasteriser asks when a sprite is drawn at half its picture's size or less).
    void EnsureMips() const;
    int width() const { return levels.empty() ? 0 : levels[0].w; }
    int height() const { return levels.empty() ? 0 : levels[0].h; }
    // Memory the texture holds, every mip level made so far included.
    size_t bytes() const {
        size_t n = 0;
        for (const Level& level : levels) n += level.px.size() * sizeof(uint32_t);
        return n;
    }

    // From straight-alpha bytes in R, G, B, A order.
    static RasterTexture FromRgba(const uint8_t* rgba, int w, int h, int pitchBytes);
    // From straight-alpha 32-bit pixels 0xAARRGGBB.
    static RasterTexture FromArgb(const uint32_t* argb, int w, int h, int pitchPixels);
    // From opaque pixels of three bytes, R G B in memory order.
    static RasterTexture FromRgb(const uint8_t* rgb, int w, int h, int pitchBytes);
};

// Where to draw: 0xAARRGGBB pixels (alpha is written as 255).
struct RasterCanvas {
    uint32_t* px = nullptr;
    int w = 0, h = 0;
    int pitch = 0;                  // pixels per row
};

// Clears the canvas to black and draws the items through the view, clipped
// to its viewport. `find` gives the texture of a name (nullptr: skip the
// item); the empty name is a plain quad. Returns the number of items drawn.
template <class Find>
int RasterDraw(const RasterCanvas& canvas, const ViewInfo& view, const std::vector<DrawItem>& items, Find&& find);

// A pixel rectangle [x0, x1) x [y0, y1).
struct RasterRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// One item (the template above loops over these). The second form paints
// only the pixels inside `write`, each exactly as the first would.
bool RasterDrawItem(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& clip, const RasterRect& write,
                    const DrawItem& item, const RasterTexture& texture);
bool RasterDrawItem(const RasterCanvas& canvas, const ViewInfo& view, int clipX0, int clipY0, int clipX1, int clipY1,
                    const DrawItem& item, const RasterTexture& texture);
void RasterClear(const RasterCanvas& canvas);
const RasterTexture& RasterWhite();

// Whether the item paints every pixel of the viewport opaquely (a backdrop),
// so the viewport needs no clearing first.
bool RasterCovers(const ViewInfo& view, const DrawItem& item, const RasterTexture& texture);
// Black outside [x0, x1) x [y0, y1) (the bars), and inside too unless `keepInside`.
void RasterClear(const RasterCanvas& canvas, int x0, int y0, int x1, int y1, bool keepInside);

// Whether the eight-pixel (AVX2) loops are there and in use; they are used
// whenever the processor has AVX2, unless turned off (tests compare the two).
bool RasterHasAvx2();
void RasterAllowAvx2(bool allow);

// The pixels an item can paint, inside `clip`: false when it paints nothing
// at all (a degenerate quad); `box` may be empty for an item off the viewport.
bool RasterItemBox(const ViewInfo& view, const RasterRect& clip, const DrawItem& item, const RasterTexture& texture,
                   RasterRect& box);

// Draws frame after frame into the same canvas, painting again only where
// the picture can have changed since the last frame: the boxes of the items
// that came, went, moved or changed, found by walking the old and the new
// list side by side. Items at the bottom of the list that stay the same for a
// while (a backdrop, the marks along a track) are kept as a picture of their
// own, so that repainting under a moving item is a copy. Every pixel comes
// out as RasterDraw would paint it on a cleared canvas.
class RasterRedraw {
public:
    // Draws the items (textures resolved as RasterDraw does); returns the number drawn.
    template <class Find>
    int Draw(const RasterCanvas& canvas, const ViewInfo& view, const std::vector<DrawItem>& items, Find&& find);
    // Where the canvas changed in the last Draw (empty: not a pixel).
    const std::vector<RasterRect>& changed() const { return changed_; }
    // The next Draw paints everything (the canvas was changed behind our
    // back, or a texture's pixels were).
    void Invalidate() { valid_ = false; }
    // Items kept in the still picture (figures, tests).
    size_t stillItems() const { return stillValid_ ? stillCount_ : 0; }

    static constexpr int kTile = 32;                 // damage is tracked in tiles of this many pixels
    static constexpr size_t kBoxLookAhead = 4;       // how far ahead last frame's box of an unchanged item is looked for
    static constexpr int kStillFrames = 30;          // unchanged this many frames: the bottom items are kept
    static constexpr size_t kStillMinItems = 2;      // ... when there are at least this many,
    static constexpr size_t kStillMaxMoving = 4;     // at most this many of them moving about,
    static constexpr int kHoleMargin = 8;            // (pixels of room around where they moved)
    static constexpr size_t kStillWorthAbove = 16;   // and this many still ones above each of those

private:
    struct Placed {
        const RasterTexture* texture;
        DrawItem item;
        RasterRect box;
    };
    int DrawPlaced(const RasterCanvas& canvas, const ViewInfo& view);
    void FullPaint(const RasterCanvas& canvas, const ViewInfo& view);
    void Repaint(const RasterCanvas& canvas, const ViewInfo& view, const RasterRect& rect);
    void Dirty(const RasterRect& box);
    void BuildStill(const ViewInfo& view, size_t count);
    void KeepStill(const ViewInfo& view);

    std::vector<Placed> old_, new_;
    std::vector<RasterRect> changed_;
    std::vector<uint8_t> tiles_;
    RasterRect dirtyBounds_;
    int tilesX_ = 0, tilesY_ = 0;
    bool valid_ = false;
    RasterCanvas lastCanvas_;
    ViewInfo lastView_;
    RasterRect clip_;
    // The still picture: the first stillCount_ items but the moving_ ones,
    // drawn on a cleared canvas; it holds outside hole_.
    std::vector<uint32_t> still_;
    std::vector<Placed> stillItems_;
    std::vector<uint8_t> moving_, obsMoving_;
    std::vector<RasterRect> obsBoxes_;       // per item of the run: where it moved while watched
    RasterRect hole_, obsHole_;
    size_t stillCount_ = 0;
    bool stillValid_ = false;
    size_t lastPrefix_ = 0;
    int prefixFrames_ = 0;
};

template <class Find>
int RasterRedraw::Draw(const RasterCanvas& canvas, const ViewInfo& view, const std::vector<DrawItem>& items, Find&& find) {
    new_.clear();
    for (const DrawItem& item : items) {
        if (item.color.a <= 0) continue;
        const RasterTexture* t = nullptr;
        if (item.texture.empty())
            t = &RasterWhite();
        else if constexpr (std::is_invocable_v<Find&, const DrawItem&>)
            t = find(item);   // may look the texture up by its TextureId
        else
            t = find(item.texture);
        if (!t || t->levels.empty()) continue;
        new_.push_back({t, item, {}});
    }
    return DrawPlaced(canvas, view);
}

template <class Find>
int RasterDraw(const RasterCanvas& canvas, const ViewInfo& view, const std::vector<DrawItem>& items, Find&& find) {
    if (view.viewportW <= 0 || view.viewportH <= 0 || view.right == view.left || view.top == view.bottom) {
        RasterClear(canvas);
        return 0;
    }
    const int x0 = view.viewportX < 0 ? 0 : view.viewportX, y0 = view.viewportY < 0 ? 0 : view.viewportY;
    const int x1 = view.viewportX + view.viewportW > canvas.w ? canvas.w : view.viewportX + view.viewportW;
    const int y1 = view.viewportY + view.viewportH > canvas.h ? canvas.h : view.viewportY + view.viewportH;
    bool covered = false;
    for (const DrawItem& item : items) {
        if (item.color.a <= 0) continue;
        const RasterTexture* t = item.texture.empty() ? &RasterWhite() : find(item.texture);
        if (!t || t->levels.empty()) continue;
        covered = RasterCovers(view, item, *t);
        break;
    }
    RasterClear(canvas, x0, y0, x1, y1, covered);
    int drawn = 0;
    for (const DrawItem& item : items) {
        if (item.color.a <= 0) continue;
        const RasterTexture* t = item.texture.empty() ? &RasterWhite() : find(item.texture);
        if (!t || t->levels.empty()) continue;
        if (RasterDrawItem(canvas, view, x0, y0, x1, y1, item, *t)) ++drawn;
    }
    return drawn;
}

}  // namespace platform::desktop
