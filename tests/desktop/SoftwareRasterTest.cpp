// The rasteriser on its own canvas: an upright sprite and the same sprite
// turned a full turn come out alike (the upright one takes the short way),
// and blending keeps what lies under transparent texels and replaces it under
// opaque ones, exactly.
#include "platform/desktop/SoftwareRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::Color;
using platform::DrawItem;
using platform::UvRect;
using platform::ViewInfo;
using platform::desktop::RasterCanvas;
using platform::desktop::RasterDraw;
using platform::desktop::RasterTexture;

namespace {

// A 160 x 96 canvas showing scene x -4..4, y -2.4..2.4 (20 px per unit).
struct Canvas {
    std::vector<uint32_t> px = std::vector<uint32_t>(160 * 96);
    RasterCanvas canvas{px.data(), 160, 96, 160};
    ViewInfo view;
    Canvas() {
        view.viewportW = view.screenW = 160;
        view.viewportH = view.screenH = 96;
    }
    void Draw(const std::vector<DrawItem>& items, const RasterTexture& texture) {
        RasterDraw(canvas, view, items, [&](std::string_view) { return &texture; });
    }
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * 160 + x] & 0xFFFFFFu; }
};

// w x h texels: a gradient with a see-through border and see-through holes.
RasterTexture Picture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x * y) & 0xFF);
            const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            p[3] = border ? 0 : ((x + y) % 7 == 0 ? 0 : ((x * 3 + y) % 5 == 0 ? 128 : 255));
        }
    return RasterTexture::FromRgba(rgba.data(), w, h, w * 4);
}

DrawItem Sprite(float x, float y, float w, float h) {
    DrawItem d;
    d.texture = "picture";
    d.center = {x, y, 0};
    d.width = w;
    d.height = h;
    return d;
}

TEST(SoftwareRaster, UprightAndFullTurnPaintTheSamePixels) {
    const RasterTexture picture = Picture(64, 48);
    DrawItem backdrop;
    backdrop.center = {0, 0, 0};
    backdrop.width = 10;
    backdrop.height = 6;
    backdrop.color = {0.2f, 0.4f, 0.6f, 1};
    struct Case {
        const char* what;
        DrawItem item;
    } cases[] = {
        {"at its own size", Sprite(0.13f, 0.07f, 3.2f, 2.4f)},
        {"shrunk (a smaller level)", Sprite(-1.01f, 0.33f, 1.1f, 0.8f)},
        {"stretched", Sprite(0.5f, -0.2f, 7.3f, 4.1f)},
        {"mirrored", Sprite(0.21f, 0.11f, -3.3f, 2.5f)},
        {"flipped upside down", Sprite(0.21f, 0.11f, 3.3f, -2.5f)},
        {"one cell of a sheet", [] { DrawItem d = Sprite(1.03f, 0.52f, 2.1f, 1.7f); d.uv = {0.25f, 0.5f, 0.5f, 0.5f}; return d; }()},
        {"wrapping", [] { DrawItem d = Sprite(0.07f, -0.04f, 4.3f, 2.1f); d.uv = {0.5f, 0.25f, 2, 1.5f}; return d; }()},
        {"tinted and faded", [] { DrawItem d = Sprite(-0.33f, 0.29f, 2.9f, 2.2f); d.color = {1, 0.5f, 0.25f, 0.6f}; return d; }()},
        {"half off the screen", Sprite(-3.9f, 2.1f, 3.1f, 2.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas upright, turned;
        upright.Draw({backdrop, c.item}, picture);
        DrawItem fullTurn = c.item;
        fullTurn.rotation = 360;
        turned.Draw({backdrop, fullTurn}, picture);
        int differing = 0, painted = 0;
        for (size_t i = 0; i < upright.px.size(); ++i) {
            differing += upright.px[i] != turned.px[i];
            painted += upright.px[i] != upright.px[0];
        }
        EXPECT_GT(painted, 100);
        EXPECT_EQ(differing, 0);
    }
}

TEST(SoftwareRaster, TransparentTexelsKeepAndOpaqueTexelsReplaceExactly) {
    // One texel per case, stretched over the canvas centre, on a backdrop.
    struct Case {
        const char* what;
        uint8_t texel[4];
        float alpha;             // the item's alpha
        uint32_t expected;       // 0xRRGGBB at the centre
    } cases[] = {
        {"see-through texel", {255, 255, 255, 0}, 1, 0x336699},
        {"opaque texel", {10, 200, 30, 255}, 1, 0x0AC81E},
        {"half texel", {255, 255, 255, 128}, 1, 0x99B2CC},
        {"opaque texel, invisible item", {10, 200, 30, 255}, 0.001f, 0x336699},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint8_t back[4] = {0x33, 0x66, 0x99, 255};
        const RasterTexture backTexture = RasterTexture::FromRgba(back, 1, 1, 4);
        RasterTexture texel;
        // Two by two texels, so that the texel is not taken for a plain quad.
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), c.texel, c.texel + 4);
        texel = RasterTexture::FromRgba(rgba.data(), 2, 2, 8);
        Canvas canvas;
        DrawItem b = Sprite(0, 0, 10, 6);
        b.texture = "back";
        DrawItem t = Sprite(0.1f, 0.1f, 2, 2);
        t.color.a = c.alpha;
        RasterDraw(canvas.canvas, canvas.view, {b, t},
                   [&](std::string_view name) { return name == "back" ? &backTexture : &texel; });
        const uint32_t got = canvas.At(80, 48);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF),
                        c.texel[3] == 128 ? 1 : 0)
                << std::hex << got;
    }
}

}  // namespace
