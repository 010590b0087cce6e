// The game on the desktop window or surface: what GameBoot needs of a
// DesktopApp. Apart from GameBoot.cpp so that the browser page, which builds
// GameBoot.cpp too, compiles nothing of the desktop backend.
#include <filesystem>

#include "app/GameBoot.h"
#include "platform/desktop/DesktopApp.h"

namespace boot {

namespace {

RunContext DesktopContext(platform::desktop::DesktopApp& app) {
    RunContext c;
    c.engine = &app.engine();
    c.dataDir = std::filesystem::path(app.prefs().path()).parent_path().string();
    c.startedAt = app.config().startedAt;
    c.seed = app.config().seed;
    c.exactReplay = app.config().screenshot == "/dev/null";
    c.savePng = [&app](const std::string& file) { return app.renderer().SavePng(file); };
    c.resizeOffscreen = [&app](int w, int h) { return app.renderer().ResizeOffscreen(w, h); };
    c.setBeforeFrame = [&app](std::function<void(platform::Engine&)> hook) { app.beforeFrame = std::move(hook); };
    return c;
}

}  // namespace

GameBoot::GameBoot(platform::desktop::DesktopApp& app, GameArgs args) : GameBoot(DesktopContext(app), std::move(args)) {}

GameBoot::GameBoot(platform::desktop::DesktopApp& app, GameArgs args, decltype(RunContext::wrapHost) wrapHost)
    : GameBoot(
          [&] {
              RunContext c = DesktopContext(app);
              c.wrapHost = std::move(wrapHost);
              return c;
          }(),
          std::move(args)) {}

}  // namespace boot
