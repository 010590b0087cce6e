#pragma once
// A headless engine with the interface templates registered and the saved
// data bound to it, plus helpers to touch the screen at design points.
#include <gtest/gtest.h>

#include <string>

#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"
#include "ui/UiTemplates.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::Reset();
        LevelConfig::Reset();
        ScreenAdaptation::ResetStatics();
        GameConfig::init(78);
        GameData::Bind(runner.engine());
        RegisterUiTemplates(runner.engine());
    }
    void TearDown() override {
        GameData::Reset();
        LevelConfig::Reset();
        ScreenAdaptation::ResetStatics();
    }

    platform::Engine& engine() { return runner.engine(); }
    platform::Scene& scene() { return runner.engine().scene(); }

    // The screen pixel of a world point (the camera maps the design area onto 800 x 480).
    platform::Vec3 Pixel(platform::Vec3 world) { return engine().camera().WorldToScreen(world); }
    // A tap (down, one frame, up, one frame) on a world point.
    void Tap(platform::Vec3 world) {
        platform::Vec3 p = Pixel(world);
        engine().TouchDown(p.x, p.y);
        runner.Step();
        engine().TouchUp(p.x, p.y);
        runner.Step();
    }
    void Tap(platform::GameObject& o) { Tap(o.position()); }

    platform::HeadlessRunner runner;
};
