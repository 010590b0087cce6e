#include <gtest/gtest.h>

#include <cmath>

#include "foundation/CoordinateSystem.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"

namespace {

struct ChangeCounter {
    int changes = 0;
    void Changed() { ++changes; }
};

struct FitTest : ::testing::Test {
    platform::HeadlessRunner run;
    platform::Engine& engine = run.engine();
    platform::GameObject& bg = engine.scene().Create("bg");
    ScreenAdaptation* fit = nullptr;
    ChangeCounter counter;
    void SetUp() override {
        ScreenAdaptation::ResetStatics();
        fit = engine.cameraObject().AddComponent<ScreenAdaptation>();
        fit->Bg = bg.ref();
        fit->addEventListener(BaseEvent::CHANGED, EventHandlerFunction(&counter, &ChangeCounter::Changed));
    }
    void TearDown() override { ScreenAdaptation::ResetStatics(); }
    float CameraX() { return engine.cameraObject().position().x; }
};

struct Shape {
    int w, h;
    float aspect, clip, xRatio, clipW;
    float visibleW, visibleH;  // what the camera shows, design units
};

}  // namespace

// The camera takes the screen's own shape from 5:4 to 2.7:1 (no bars): the
// crop of a narrow screen stays as it was and the camera shows more above
// and below; a screen wider than 5:3 shows more at the sides.
TEST_F(FitTest, FitsEachScreenShape) {
    const float tallW = 480 / 0.68f;
    const Shape shapes[] = {
        {800, 480, 800.0f / 480, 0, 1, 800, 800, 480},                                   // the design shape
        {1920, 1080, 1920.0f / 1080, 0, 1, 800, 480 * 1920.0f / 1080, 480},              // 16:9, wider: uncropped
        {1056, 480, 2.2f, 0, 1, 800, 1056, 480},                                         // a phone, 2.2:1
        {1152, 480, 2.4f, 0, 1, 800, 1152, 480},                                         // 2.4:1
        {1296, 480, 2.7f, 0, 1, 800, 1296, 480},                                         // 2.7:1, the widest fitted
        {1440, 480, 2.7f, 0, 1, 800, 1296, 480},                                         // past 2.7:1: kept at 2.7:1
        {1200, 800, 1.5f, 0.4f, 800.0f / 720, 720, 720, 480},                            // 3:2
        {1024, 768, 4.0f / 3, (800 - tallW) / 200, 800.0f / 705, 705, tallW, tallW * 0.75f},  // 4:3, past maxRatio
        {1280, 1024, 1.25f, (800 - tallW) / 200, 800.0f / 705, 705, tallW, tallW * 0.8f},     // 5:4, the tallest fitted
        {1024, 1024, 1.25f, (800 - tallW) / 200, 800.0f / 705, 705, tallW, tallW * 0.8f},     // square: kept at 5:4
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ScreenAdaptation::ResetStatics();
        platform::HeadlessRunner fresh;
        auto* f = fresh.engine().cameraObject().AddComponent<ScreenAdaptation>();
        auto& back = fresh.engine().scene().Create("bg");
        f->Bg = back.ref();
        fresh.engine().SetScreenSize(s.w, s.h);
        f->init();
        const platform::Camera& cam = fresh.engine().camera();
        EXPECT_NEAR(cam.aspect, s.aspect, 1e-4);
        EXPECT_NEAR(ScreenAdaptation::clip_width, s.clip, 1e-4);
        EXPECT_NEAR(ScreenAdaptation::SourceX, -s.clip, 1e-4);
        EXPECT_EQ(ScreenAdaptation::SourceY, 0);
        EXPECT_NEAR(fresh.engine().cameraObject().position().x, -s.clip, 1e-4);
        EXPECT_NEAR(back.position().x, s.clip, 1e-4);
        EXPECT_NEAR(CoordinateSystem::XRatio, s.xRatio, 1e-5);
        EXPECT_FLOAT_EQ(CoordinateSystem::Clip_width, s.clipW);
        EXPECT_NEAR(ScreenAdaptation::visible_width, s.visibleW, 1e-2);
        EXPECT_NEAR(ScreenAdaptation::visible_height, s.visibleH, 1e-2);
        EXPECT_NEAR(cam.orthographicSize, s.visibleH / 200, 1e-4);
        // The design area's left edge stays at the screen's left edge on
        // cropped screens, and the area stays centred on wide ones.
        EXPECT_NEAR(ScreenAdaptation::VisibleLeft(), s.clip > 0 ? 0 : (800 - s.visibleW) / 2, 1e-2);
        const platform::ViewInfo v = cam.View();
        if (s.w * 10 <= s.h * 27 && s.w * 4 >= s.h * 5) {
            EXPECT_EQ(v.viewportW, s.w);  // no bars
            EXPECT_EQ(v.viewportH, s.h);
        }
    }
}

TEST_F(FitTest, RefitsWhenTheWindowIsResizedWithoutAddingUp) {
    engine.SetScreenSize(800, 480);
    fit->init();
    EXPECT_EQ(ScreenAdaptation::clip_width, 0);
    EXPECT_EQ(counter.changes, 1);

    engine.SetScreenSize(1200, 800);  // 3:2
    EXPECT_NEAR(ScreenAdaptation::clip_width, 0.4f, 1e-5);
    EXPECT_NEAR(CameraX(), -0.4f, 1e-5);
    EXPECT_NEAR(bg.position().x, 0.4f, 1e-5);
    EXPECT_EQ(counter.changes, 2);

    engine.SetScreenSize(1024, 768);  // 4:3: measured from the rest, not from the last fit
    const float crop = (800 - 480 / 0.68f) / 200;
    EXPECT_NEAR(CameraX(), -crop, 1e-5);
    EXPECT_NEAR(bg.position().x, crop, 1e-5);
    EXPECT_FLOAT_EQ(CoordinateSystem::Clip_width, 705);

    engine.SetScreenSize(1280, 720);  // back to wide: the crop is undone
    EXPECT_EQ(ScreenAdaptation::clip_width, 0);
    EXPECT_NEAR(CameraX(), 0, 1e-6);
    EXPECT_NEAR(bg.position().x, 0, 1e-6);
    EXPECT_FLOAT_EQ(CoordinateSystem::XRatio, 1);
    EXPECT_FLOAT_EQ(CoordinateSystem::Clip_width, 800);
    EXPECT_NEAR(engine.camera().aspect, 1280.0f / 720, 1e-5);
    EXPECT_EQ(counter.changes, 4);

    fit->init();  // a second init does not subscribe twice
    engine.SetScreenSize(1200, 800);
    EXPECT_EQ(counter.changes, 6);
}

TEST_F(FitTest, StopsRefittingOnceTheCameraObjectIsGone) {
    fit->init();
    const int before = counter.changes;
    engine.scene().Destroy(&engine.cameraObject());
    engine.SetScreenSize(1024, 768);
    EXPECT_EQ(counter.changes, before);
}
