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
};

}  // namespace

TEST_F(FitTest, FitsEachScreenShape) {
    const Shape shapes[] = {
        {800, 480, 800.0f / 480, 0, 1, 800},                                  // the design shape
        {1920, 1080, 800.0f / 480, 0, 1, 800},                                // 16:9, wider: uncropped
        {1200, 800, 720.0f / 480, 0.4f, 800.0f / 720, 720},                   // 3:2
        {1024, 768, (480 / 0.68f) / 480, (800 - 480 / 0.68f) / 200, 800.0f / 705, 705},  // 4:3, past maxRatio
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
        EXPECT_FLOAT_EQ(cam.orthographicSize, 2.4f);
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
    EXPECT_NEAR(engine.camera().aspect, 800.0f / 480, 1e-5);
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
