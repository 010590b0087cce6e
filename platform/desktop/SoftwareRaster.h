#pragma once
// --- Drawing without a GPU
// A small rasteriser for machines where the only "GPU" is itself software
// (llvmpipe under a virtual X server, headless test machines): each draw item
// is an affine textured quad, sampled nearest from the mip level that suits
// its size, tinted, and blended (premultiplied alpha) into an ARGB8888 canvas.
// Per pixel it costs a few nanoseconds, where the general-purpose software
// paths cost several times that for scaled, turned or tinted sprites.
//
// Figures (one core of an AMD EPYC, 800 x 480, draw lists taken from real
// frames and replayed offscreen): level 15-7 mid-intro, 754 items, 0.89 ms a
// frame (2.08 ms before upright sprites and four-pixel blending); the main
// menu 0.25 ms (1.10); the sandbox with 200 balls 0.53 ms (0.77).
#include <cstdint>
#include <vector>

#include "platform/Render.h"

namespace platform::desktop {

// A texture prepared for the rasteriser: premultiplied ARGB, with halved
// copies (mip levels) for sprites drawn much smaller than their pictures.
struct RasterTexture {
    struct Level {
        int w = 0, h = 0;
        std::vector<uint32_t> px;   // premultiplied 0xAARRGGBB, row-major
    };
    std::vector<Level> levels;
    bool opaque = false;            // every texel has alpha 255
    int width() const { return levels.empty() ? 0 : levels[0].w; }
    int height() const { return levels.empty() ? 0 : levels[0].h; }
    // Memory the texture holds, every mip level included.
    size_t bytes() const {
        size_t n = 0;
        for (const Level& level : levels) n += level.px.size() * sizeof(uint32_t);
        return n;
    }

    // From straight-alpha bytes in R, G, B, A order.
    static RasterTexture FromRgba(const uint8_t* rgba, int w, int h, int pitchBytes);
    // From straight-alpha 32-bit pixels 0xAARRGGBB.
    static RasterTexture FromArgb(const uint32_t* argb, int w, int h, int pitchPixels);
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

// One item (the template above loops over these).
bool RasterDrawItem(const RasterCanvas& canvas, const ViewInfo& view, int clipX0, int clipY0, int clipX1, int clipY1,
                    const DrawItem& item, const RasterTexture& texture);
void RasterClear(const RasterCanvas& canvas);
const RasterTexture& RasterWhite();

// Whether the item paints every pixel of the viewport opaquely (a backdrop),
// so the viewport needs no clearing first.
bool RasterCovers(const ViewInfo& view, const DrawItem& item, const RasterTexture& texture);
// Black outside [x0, x1) x [y0, y1) (the bars), and inside too unless `keepInside`.
void RasterClear(const RasterCanvas& canvas, int x0, int y0, int x1, int y1, bool keepInside);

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
