/*
 * Runs one test scene on a desktop engine and saves its timed pictures. Start prepares the engine,
 * builds the scene and only then hooks TakeShots into the app's beforeFrame, so a failed build
 * leaves no hook behind. The hook holds a pointer to this SceneRun, which is why the destructor
 * clears it and why the app must outlive the run.
 */
#include "app/SceneBoot.h"

#include <cstdio>

#include "app/GameBoot.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"
#include "platform/desktop/DesktopApp.h"
#include "scenes/SceneCatalog.h"
#include "scenes/TestScene.h"

namespace sceneboot {

void PrintList() {
    for (const scenes::SceneInfo& s : scenes::List())
        std::printf("%-9s %s\n", std::string(s.name).c_str(), std::string(s.about).c_str());
}

bool Known(const std::string& name) {
    if (name == "list") return true;
    for (const scenes::SceneInfo& s : scenes::List())
        if (s.name == name) return true;
    return false;
}

SceneRun::SceneRun(platform::desktop::DesktopApp& app, std::string name,
                   std::vector<std::pair<double, std::string>> shots)
    : app_(app), name_(std::move(name)), shots_(std::move(shots)) {}

SceneRun::~SceneRun() { app_.beforeFrame = nullptr; }

bool SceneRun::Start(std::string& error) {
    platform::Engine& engine = app_.engine();
    boot::RegisterGameLayers(engine);
    boot::RegisterGameTemplates(engine);
    // The screen fit sits on the camera and refits on every resize.
    auto* fit = engine.cameraObject().GetComponent<ScreenAdaptation>();
    if (!fit) fit = engine.cameraObject().AddComponent<ScreenAdaptation>();
    fit->init();
    if (!scenes::Build(engine, name_, error)) return false;
    app_.beforeFrame = [this](platform::Engine&) { TakeShots(); };
    engine.log().Write("boot: test scene " + name_);
    return true;
}

void SceneRun::TakeShots() {
    platform::Engine& engine = app_.engine();
    // A shot due at 0 s waits here until one frame has been counted.
    if (nextShot_ >= shots_.size() || engine.FrameCount() == 0) return;
    // Shots go in list order, so an early time listed behind a later one waits for it. The 1e-9
    // lets a clock summed to just under 2.0 still meet a shot at 2.0. Shots due together save the
    // same picture.
    while (nextShot_ < shots_.size() && engine.Now() >= shots_[nextShot_].first - 1e-9) {
        const std::string& file = shots_[nextShot_].second;
        char buf[64];
        // The hook runs ahead of the next frame, so the picture belongs to the one before: a count
        // of 61 logs frame 60.
        std::snprintf(buf, sizeof buf, " at %.3f s (frame %llu)", engine.Now(),
                      static_cast<unsigned long long>(engine.FrameCount() - 1));
        if (app_.renderer().SavePng(file)) engine.log().Write("shot: " + file + buf);
        ++nextShot_;
    }
}

}  // namespace sceneboot
