// Drawing the engine's draw list offscreen: placement through the view,
// letterbox clipping, uv windows (sheets, wrapping), flips, rotation, tint
// and alpha, batching, and missing textures. Every case runs on both paths:
// our rasteriser, and the GPU path (geometry batches) on SDL's software renderer.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>

using platform::Color;
using platform::DrawItem;
using platform::MemoryLog;
using platform::UvRect;
using platform::ViewInfo;
using platform::desktop::SdlRenderer;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// A 200 x 100 target showing scene x -2..2, y -1..1 (50 px per unit), or a
// letterboxed view of it.
class SdlRendererTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        renderer = SdlRenderer::Offscreen(200, 100, "/nonexistent-assets", log, GetParam());
        ASSERT_TRUE(renderer);
        view.left = -2;
        view.right = 2;
        view.bottom = -1;
        view.top = 1;
        view.viewportX = 0;
        view.viewportY = 0;
        view.viewportW = 200;
        view.viewportH = 100;
        view.screenW = 200;
        view.screenH = 100;
        // "halves": left half red, right half green (2 x 1 pixels).
        renderer->AddTexture("halves", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    }

    Rgb At(int x, int y) {
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("broadside-render-" + std::to_string(::getpid()) + ".png")).string();
        if (!haveShot) {
            EXPECT_TRUE(renderer->SavePng(file));
            EXPECT_TRUE(platform::desktop::ReadPngRgba(file, w, h, pixels));
            std::filesystem::remove(file);
            haveShot = true;
        }
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    void Draw(const std::vector<DrawItem>& items) {
        renderer->Draw(view, items);
        haveShot = false;
    }
    static DrawItem Quad(float x, float y, float width, float height, std::string_view texture = "") {
        DrawItem d;
        d.texture = texture;
        d.center = {x, y, 0};
        d.width = width;
        d.height = height;
        return d;
    }

    MemoryLog log;
    std::unique_ptr<SdlRenderer> renderer;
    ViewInfo view;
    bool haveShot = false;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
};

const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

TEST_P(SdlRendererTest, PlainQuadLandsWhereTheViewPutsIt) {
    DrawItem q = Quad(1, 0.5f, 1, 0.4f);  // pixels x 125..175, y 15..35
    q.color = {0, 0, 1, 1};
    Draw({q});
    EXPECT_EQ(At(150, 25), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(127, 17), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(122, 25), kBlack);
    EXPECT_EQ(At(178, 25), kBlack);
    EXPECT_EQ(At(150, 12), kBlack);
    EXPECT_EQ(At(150, 38), kBlack);
    EXPECT_EQ(renderer->lastItemCount(), 1);
}

TEST_P(SdlRendererTest, LetterboxBarsStayBlack) {
    // The view drawn into the middle 100 x 50 pixels; a quad bigger than the view.
    view.viewportX = 50;
    view.viewportY = 25;
    view.viewportW = 100;
    view.viewportH = 50;
    Draw({Quad(0, 0, 10, 10)});
    EXPECT_EQ(At(100, 50), kWhite);
    EXPECT_EQ(At(51, 26), kWhite);
    EXPECT_EQ(At(148, 73), kWhite);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 50}, {190, 50}, {100, 5}, {100, 95}, {48, 50}, {152, 50}})
        EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
}

TEST_P(SdlRendererTest, UvWindowsFlipsAndWrapping) {
    struct Case {
        const char* what;
        UvRect uv;
        bool flipX;
        Rgb left, right;   // colours near the quad's left and right ends
    } cases[] = {
        {"whole texture", {0, 0, 1, 1}, false, kRed, kGreen},
        {"right cell of a sheet", {0.5f, 0, 0.5f, 1}, false, kGreen, kGreen},
        {"left cell of a sheet", {0, 0, 0.5f, 1}, false, kRed, kRed},
        {"flipped", {0, 0, 1, 1}, true, kGreen, kRed},
        {"negative tiling mirrors", {1, 0, -1, 1}, false, kGreen, kRed},
        {"offset wraps around", {0.5f, 0, 1, 1}, false, kGreen, kRed},
        {"offset past one", {1.5f, 0, 0.5f, 1}, false, kGreen, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem q = Quad(0, 0, 2, 1, "halves");  // pixels x 50..150
        q.uv = c.uv;
        q.flipX = c.flipX;
        Draw({q});
        EXPECT_EQ(At(55, 50), c.left);
        EXPECT_EQ(At(145, 50), c.right);
    }
}

TEST_P(SdlRendererTest, RotationIsCounterClockwise) {
    // A tall thin bar turned 90 degrees lies flat; turned 45 it leans to the left at the top.
    DrawItem bar = Quad(0, 0, 0.2f, 1.6f);
    bar.rotation = 90;
    Draw({bar});
    EXPECT_EQ(At(65, 50), kWhite);
    EXPECT_EQ(At(100, 15), kBlack);

    // The quad's top-right corner is red (uv right half) when upright; at 90
    // degrees counter-clockwise the right half points up.
    DrawItem q = Quad(0, 0, 1.2f, 0.4f, "halves");
    q.rotation = 90;
    Draw({q});
    EXPECT_EQ(At(100, 28), kGreen);
    EXPECT_EQ(At(100, 72), kRed);
}

TEST_P(SdlRendererTest, NegativeScaleMirrors) {
    Draw({Quad(0, 0, -2, 1, "halves")});
    EXPECT_EQ(At(55, 50), kGreen);
    EXPECT_EQ(At(145, 50), kRed);
}

TEST_P(SdlRendererTest, TintAndAlphaBlend) {
    DrawItem base = Quad(0, 0, 4, 2);
    base.color = {0, 0, 1, 1};
    DrawItem half = Quad(0, 0, 1, 1);
    half.color = {1, 1, 0, 0.5f};     // yellow at half alpha over blue
    DrawItem hidden = Quad(1.5f, 0, 0.5f, 0.5f);
    hidden.color = {1, 0, 0, 0};      // fully transparent: not drawn at all
    Draw({base, half, hidden});
    Rgb mixed = At(100, 50);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.g, 128, 3);
    EXPECT_NEAR(mixed.b, 127, 3);
    EXPECT_EQ(At(175, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(renderer->lastItemCount(), 2);

    DrawItem tinted = Quad(0, 0, 2, 1, "halves");
    tinted.color = {0.5f, 1, 1, 1};
    Draw({tinted});
    EXPECT_NEAR(At(55, 50).r, 128, 2);
}

TEST_P(SdlRendererTest, RunsOfOneTextureDrawAsOneBatch) {
    std::vector<DrawItem> items;
    for (int i = 0; i < 100; ++i) items.push_back(Quad(-1.9f + i * 0.038f, 0, 0.05f, 0.05f, "halves"));
    for (int i = 0; i < 10; ++i) items.push_back(Quad(0, 0.5f, 0.1f, 0.1f));
    items.push_back(Quad(0, -0.5f, 0.1f, 0.1f, "halves"));
    Draw(items);
    EXPECT_EQ(renderer->lastItemCount(), 111);
    if (!renderer->rasterised()) {
        EXPECT_EQ(renderer->lastBatchCount(), 3);
    }
}

TEST_P(SdlRendererTest, MissingTextureIsLoggedOnceAndSkipped) {
    std::vector<DrawItem> items = {Quad(-1, 0, 1, 1, "no_such_picture"), Quad(1, 0, 1, 1, "no_such_picture"),
                                   Quad(0, 0, 0.5f, 0.5f)};
    Draw(items);
    Draw(items);
    EXPECT_EQ(log.Count("missing texture \"no_such_picture\""), 1);
    EXPECT_EQ(At(50, 50), kBlack);
    EXPECT_EQ(At(100, 50), kWhite);
    int tw = 0, th = 0;
    EXPECT_FALSE(renderer->TextureSize("no_such_picture", tw, th));
    EXPECT_TRUE(renderer->TextureSize("halves", tw, th));
    EXPECT_EQ(tw, 2);
    EXPECT_EQ(th, 1);
    // Names cannot reach outside the assets folder.
    Draw({Quad(0, 0, 1, 1, "../../etc/passwd")});
    EXPECT_TRUE(log.Contains("is not an asset name"));
}

TEST_P(SdlRendererTest, AddTextureReplacesAndRejectsShortPixels) {
    renderer->AddTexture("halves", 1, 1, {0, 0, 255, 255});
    Draw({Quad(0, 0, 2, 1, "halves")});
    EXPECT_EQ(At(55, 50), (Rgb{0, 0, 255}));
    renderer->AddTexture("short", 4, 4, {1, 2, 3});
    EXPECT_TRUE(log.Contains("wrong size"));
    int tw, th;
    EXPECT_FALSE(renderer->TextureSize("short", tw, th));
}

// Pictures on disk, 8 x 8 texels of one colour each, in an assets folder of the test's own.
class TextureBudgetTest : public SdlRendererTest {
protected:
    void SetUp() override {
        SdlRendererTest::SetUp();
        assets = std::filesystem::temp_directory_path() / ("broadside-budget-" + std::to_string(::getpid()));
        std::filesystem::create_directories(assets / "images");
        const std::pair<const char*, uint32_t> pictures[] = {
            {"red", 0xFFFF0000u}, {"green", 0xFF00FF00u}, {"blue", 0xFF0000FFu}, {"grey", 0xFF808080u}};
        for (auto [name, argb] : pictures) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_TRUE(s);
            SDL_FillRect(s, nullptr, argb);
            ASSERT_EQ(IMG_SavePNG(s, (assets / "images" / (std::string(name) + ".png")).c_str()), 0);
            SDL_FreeSurface(s);
        }
        renderer = SdlRenderer::Offscreen(200, 100, assets.string(), log, GetParam());
        ASSERT_TRUE(renderer);
        renderer->AddTexture("downloaded", 2, 1, {255, 255, 0, 255, 255, 255, 0, 255});
        downloadedBytes = renderer->textureBytes();
        ASSERT_GT(downloadedBytes, 0u);
        // Drawing one picture shows what one costs.
        Draw({Quad(0, 0, 1, 1, "grey")});
        perPicture = renderer->textureBytes() - downloadedBytes;
        ASSERT_GT(perPicture, 0u);
    }
    void TearDown() override { std::filesystem::remove_all(assets); }
    // `frames` Draws showing one picture on the left half.
    void Show(std::string_view name, int frames) {
        for (int i = 0; i < frames; ++i) Draw({Quad(-1, 0, 2, 2, name)});
    }

    std::filesystem::path assets;
    size_t downloadedBytes = 0, perPicture = 0;
};

TEST_P(TextureBudgetTest, PicturesNotDrawnLatelyAreLetGoOnceOverTheBudget) {
    renderer->SetTextureBudget(2 * perPicture + downloadedBytes, 5);
    Show("red", 6);
    Show("green", 6);
    // Three pictures held, the budget is two: grey, idle longest, goes first.
    EXPECT_TRUE(renderer->TextureHeld("red"));
    EXPECT_FALSE(renderer->TextureHeld("grey"));
    EXPECT_LE(renderer->textureBytes(), 2 * perPicture + downloadedBytes);
    EXPECT_TRUE(log.Contains("let go of 1 texture"));
    // Routine housekeeping is a note for the log file, kept off the terminal.
    EXPECT_TRUE(std::any_of(log.notes.begin(), log.notes.end(),
                            [](const std::string& l) { return l.find("let go of 1 texture") != std::string::npos; }));

    Show("blue", 6);
    EXPECT_FALSE(renderer->TextureHeld("red"));
    EXPECT_TRUE(renderer->TextureHeld("green"));
    EXPECT_TRUE(renderer->TextureHeld("blue"));
    // What was let go still knows its size without being read again.
    int tw = 0, th = 0;
    EXPECT_TRUE(renderer->TextureSize("red", tw, th));
    EXPECT_EQ(tw, 8);
    EXPECT_FALSE(renderer->TextureHeld("red"));
    // And comes back when it is drawn.
    Show("red", 1);
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_TRUE(renderer->TextureHeld("red"));
    // A picture added at run time has no file to come back from: it stays.
    EXPECT_TRUE(renderer->TextureHeld("downloaded"));
    Draw({Quad(0, 0, 2, 1, "downloaded")});
    EXPECT_EQ(At(100, 50), (Rgb{255, 255, 0}));
    EXPECT_EQ(log.Count("missing texture"), 0);
}

TEST_P(TextureBudgetTest, APictureThatArrivesLaterIsDrawnOnceForgottenAndJpegStandsInForPng) {
    // Not there yet: logged once, not drawn.
    Draw({Quad(0, 0, 4, 2, "late")});
    EXPECT_EQ(log.Count("missing texture \"late\""), 1);
    EXPECT_EQ(At(100, 50), (Rgb{0, 0, 0}));
    // It arrives as a JPEG (the browser build's backgrounds are): still not
    // drawn until the renderer is told, then drawn.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 0));
    ASSERT_EQ(IMG_SaveJPG(s, (assets / "images" / "late.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
    Draw({Quad(0, 0, 4, 2, "late")});
    EXPECT_EQ(At(100, 50), (Rgb{0, 0, 0}));
    renderer->Forget("late");
    renderer->Forget("red");   // a picture that loaded is not touched
    Draw({Quad(0, 0, 4, 2, "late")});
    const Rgb got = At(100, 50);
    EXPECT_GT(got.r, 240);
    EXPECT_LT(got.g, 16);
    EXPECT_EQ(log.Count("missing texture \"late\""), 1);
}

TEST_P(TextureBudgetTest, PicturesInUseStayEvenOverTheBudget) {
    renderer->SetTextureBudget(1, 3);
    const std::vector<DrawItem> all = {Quad(-1.5f, 0, 1, 2, "red"), Quad(-0.5f, 0, 1, 2, "green"),
                                       Quad(0.5f, 0, 1, 2, "blue"), Quad(1.5f, 0, 1, 2, "grey")};
    // Every picture drawn every other frame is in use: none is let go (and read again).
    for (int i = 0; i < 20; ++i) Draw(i % 2 ? all : std::vector<DrawItem>{});
    for (const char* name : {"red", "green", "blue", "grey"}) EXPECT_TRUE(renderer->TextureHeld(name)) << name;
    EXPECT_FALSE(log.Contains("let go"));
    EXPECT_EQ(At(25, 50), kRed);
    EXPECT_EQ(At(175, 50), (Rgb{128, 128, 128}));
    // Left alone for long enough, all of them go.
    for (int i = 0; i < 6; ++i) Draw({});
    for (const char* name : {"red", "green", "blue", "grey"}) EXPECT_FALSE(renderer->TextureHeld(name)) << name;
    EXPECT_EQ(renderer->textureBytes(), downloadedBytes);
}

INSTANTIATE_TEST_SUITE_P(Paths, TextureBudgetTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Geometry" : "Raster"; });
INSTANTIATE_TEST_SUITE_P(Paths, SdlRendererTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Geometry" : "Raster"; });

}  // namespace
