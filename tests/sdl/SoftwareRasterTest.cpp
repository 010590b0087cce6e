// The rasteriser on its own canvas: an upright sprite and the same sprite
// turned a full turn come out alike (the upright one takes the short way),
// and blending keeps what lies under transparent texels and replaces it under
// opaque ones, exactly.
#include "platform/sdl/SoftwareRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using platform::Color;
using platform::DrawItem;
using platform::UvRect;
using platform::ViewInfo;
using platform::desktop::RasterCanvas;
using platform::desktop::RasterDraw;
using platform::desktop::RasterRedraw;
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

// An opaque picture read straight from its three-byte pixels holds what the
// same picture converted to 32-bit pixels first does, in every mip level,
// rows padded as a decoder pads them.
TEST(SoftwareRaster, ThreeBytePixelsMatchTheConvertedPicture) {
    const int w = 37, h = 21, pitch = 37 * 3 + 1;
    std::vector<uint8_t> rgb(static_cast<size_t>(pitch) * h, 0xEE);
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[static_cast<size_t>(y) * pitch + x * 3];
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 11);
            p[2] = static_cast<uint8_t>(x * y);
            argb[static_cast<size_t>(y) * w + x] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        }
    const RasterTexture direct = RasterTexture::FromRgb(rgb.data(), w, h, pitch);
    const RasterTexture converted = RasterTexture::FromArgb(argb.data(), w, h, w);
    direct.EnsureMips();
    converted.EnsureMips();
    EXPECT_TRUE(direct.opaque);
    ASSERT_EQ(direct.levels.size(), converted.levels.size());
    for (size_t i = 0; i < direct.levels.size(); ++i) EXPECT_EQ(direct.levels[i].px, converted.levels[i].px) << "level " << i;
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

// Frame after frame into one canvas, painting only what changed, gives the
// pixels of a whole fresh picture every frame: items moving, turning, fading,
// coming and going, over a still bottom part that is kept as a picture (with
// a moving item among its first ones), and while the view moves.
TEST(SoftwareRaster, RedrawingWhatChangedPaintsWhatAWholeFrameWould) {
    const RasterTexture picture = Picture(64, 48);
    const RasterTexture small = Picture(12, 12);
    const uint8_t back[4] = {0x33, 0x66, 0x99, 255};
    const RasterTexture backTexture = RasterTexture::FromRgba(back, 1, 1, 4);
    auto find = [&](std::string_view name) -> const RasterTexture* {
        if (name == "back") return &backTexture;
        if (name == "small") return &small;
        return name == "missing" ? nullptr : &picture;
    };
    // Still marks at the bottom, enough to be kept as a picture.
    std::vector<DrawItem> still;
    DrawItem b = Sprite(0, 0, 10, 6);
    b.texture = "back";
    still.push_back(b);
    for (int i = 0; i < 40; ++i) {
        DrawItem d = Sprite(-3.8f + 0.19f * i, -1.5f + 0.07f * (i % 9), 0.4f, 0.4f);
        d.texture = "small";
        d.rotation = 7.0f * i;
        still.push_back(d);
    }
    Canvas incremental, fresh;
    RasterRedraw redraw;
    uint32_t seed = 12345;
    auto rnd = [&] { seed = seed * 1103515245u + 12345u; return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f; };
    std::vector<DrawItem> moving;
    for (int i = 0; i < 12; ++i) moving.push_back(Sprite(rnd() * 8 - 4, rnd() * 4.8f - 2.4f, 0.5f + rnd() * 2, 0.5f + rnd()));
    size_t stillSeen = 0;
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        // Some items move, turn, fade; some go and others come; now and then a still one changes.
        for (size_t i = 0; i < moving.size(); ++i) {
            DrawItem& d = moving[i];
            if ((frame + i) % 3 == 0) d.center.x += 0.05f * static_cast<float>(i % 5) - 0.1f;
            if ((frame + i) % 4 == 0) d.rotation += 11;
            if ((frame + i) % 7 == 0) d.color.a = 0.3f + 0.7f * rnd();
            if (i == 5) d.texture = frame % 10 < 5 ? "picture" : "missing";
        }
        if (frame % 17 == 3) moving.erase(moving.begin() + static_cast<long>(frame % moving.size()));
        if (frame % 13 == 5) moving.insert(moving.begin() + static_cast<long>(frame % moving.size()), Sprite(rnd() * 6 - 3, rnd() * 4 - 2, 1, 1));
        if (frame == 70) still[10].center.y += 0.3f;
        if (frame == 100) fresh.view.left = incremental.view.left = -4.2f;
        std::vector<DrawItem> items = still;
        items.insert(items.end(), moving.begin(), moving.end());
        const int a = redraw.Draw(incremental.canvas, incremental.view, items, find);
        const int b2 = RasterDraw(fresh.canvas, fresh.view, items, find);
        EXPECT_EQ(a, b2);
        stillSeen = std::max(stillSeen, redraw.stillItems());
        int differing = 0;
        for (size_t p = 0; p < fresh.px.size(); ++p) differing += fresh.px[p] != incremental.px[p];
        ASSERT_EQ(differing, 0);
    }
    EXPECT_GE(stillSeen, still.size());
    // Nothing changed: nothing painted.
    std::vector<DrawItem> items = still;
    redraw.Draw(incremental.canvas, incremental.view, items, find);
    redraw.Draw(incremental.canvas, incremental.view, items, find);
    EXPECT_TRUE(redraw.changed().empty());
}

// The eight-pixel loops (on processors with AVX2) paint what the four-pixel
// ones do, to the bit: sprites upright, turned, scaled, tinted and faded.
TEST(SoftwareRaster, WideLoopsPaintWhatNarrowOnesDo) {
    if (!platform::desktop::RasterHasAvx2()) GTEST_SKIP() << "no AVX2 here";
    const RasterTexture picture = Picture(64, 48);
    std::vector<DrawItem> items;
    DrawItem b = Sprite(0, 0, 10, 6);
    b.color = {0.2f, 0.4f, 0.6f, 1};
    items.push_back(b);
    for (int i = 0; i < 24; ++i) {
        DrawItem d = Sprite(-3.5f + 0.3f * i, -2 + 0.17f * i, 0.7f + 0.2f * i, 0.5f + 0.15f * i);
        d.rotation = (i % 3) * 33.0f;
        if (i % 4 == 1) d.color = {1, 0.5f, 0.25f, 0.7f};
        if (i % 5 == 2) d.uv = {0.25f, 0.5f, 0.5f, 0.5f};
        items.push_back(d);
    }
    Canvas wide, narrow;
    wide.Draw(items, picture);
    platform::desktop::RasterAllowAvx2(false);
    narrow.Draw(items, picture);
    platform::desktop::RasterAllowAvx2(true);
    int differing = 0;
    for (size_t p = 0; p < wide.px.size(); ++p) differing += wide.px[p] != narrow.px[p];
    EXPECT_EQ(differing, 0);
}

}  // namespace
