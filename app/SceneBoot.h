#pragma once
// --- The test scenes on a desktop engine (`broadside --scene NAME`)
// Registers the game's layers and templates, fits the camera, builds the
// named scene (scenes/SceneCatalog.h) and takes the run's --shot pictures.
// Scenes keep their preferences apart from the game's (their popups store
// answers): without --prefs they use a folder of their own.
#include <string>
#include <utility>
#include <vector>

namespace platform::desktop {
class DesktopApp;
}

namespace sceneboot {

// "broadside --scene list": one line per scene on stdout.
void PrintList();
// True when `name` is a scene (or "list").
bool Known(const std::string& name);

class SceneRun {
public:
    SceneRun(platform::desktop::DesktopApp& app, std::string name,
             std::vector<std::pair<double, std::string>> shots);
    ~SceneRun();
    SceneRun(const SceneRun&) = delete;
    SceneRun& operator=(const SceneRun&) = delete;
    // False with one line in `error` when the scene cannot be built.
    bool Start(std::string& error);

private:
    void TakeShots();
    platform::desktop::DesktopApp& app_;
    std::string name_;
    std::vector<std::pair<double, std::string>> shots_;
    size_t nextShot_ = 0;
};

}  // namespace sceneboot
