// --- broadside in the browser
// The page (broadside-page.js) mounts the persistent storage, fetches a touch
// log when its address names one, and starts this program with the game's
// options taken from its address:
//   ?level=1-1  ?seed=7  ?input=touches.txt  ?bot=1  ?frame-stats=1
//   ?fixedstep=1
// (the same meaning as the desktop program's --level, --seed, --input,
// --bot, --frame-stats). A touch log replays on the fixed 1/60 s clock, as on
// the desktop; ?fixedstep=1 runs on that clock without one.
// main() opens the browser backend, starts the game and hands the frame loop
// to the browser; the run lives as long as the page.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "app/HarbourHost.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "platform/Numbers.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebHost.h"
#include "ui/GameControl.h"

namespace {

std::unique_ptr<platform::web::WebApp> app;
std::unique_ptr<boot::GameBoot> game;

// A start that cannot go on: the page shows its "Run aground" screen with the
// reason (main's return alone would leave the loading screen up for ever,
// since the page's runtime outlives main).
EM_JS(void, broadside_start_failed, (const char* why), {
    const text = UTF8ToString(why);
    if (Module.broadsideOnStartFailed) Module.broadsideOnStartFailed(text);
});

int Fail(const std::string& why) {
    std::printf("web: the game cannot start: %s\n", why.c_str());
    broadside_start_failed(why.c_str());
    return 1;
}

const char* PageName(int state) {
    switch (state) {
        case GameControl::MENUVIEW: return "menu";
        case GameControl::LEVELVIEW: return "map";
        case GameControl::MAINVIEW: return "level";
        default: return "none";
    }
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

// The game's part of the page's counters.
double firstMenuFrameMs = -1, playableMs = -1;

// After every frame: when the menu first showed and a level first became playable.
void Observe() {
    if (!game) return;
    GameControl* control = game->control();
    const bool sliding = control && control->Sliding();
    if (firstMenuFrameMs < 0 && control && !sliding && GameControl::GAME_STATE == GameControl::MENUVIEW)
        firstMenuFrameMs = emscripten_get_now();
    MainPage* playing = game->playingPage();
    if (playableMs < 0 && playing && playing->level && playing->level->levelLoaded && playing->level->ticks > 0)
        playableMs = emscripten_get_now();
}

void GameStats(std::string& json) {
    if (!game) return;
    GameControl* control = game->control();
    const int state = GameControl::GAME_STATE;
    const bool sliding = control && control->Sliding();
    char buf[96];
    std::snprintf(buf, sizeof buf, ", \"firstMenuFrameMs\": %.1f, \"playableMs\": %.1f", firstMenuFrameMs, playableMs);
    json += buf;
    json += ", \"page\": ";
    json += Quoted(sliding ? "sliding" : PageName(state));
    json += ", \"gameState\": ";
    json += Quoted(sliding ? "sliding" : state == GameControl::MAINVIEW ? "play" : PageName(state));
    if (MainPage* page = game->playingPage()) {
        json += ", \"level\": " + Quoted(page->levelName);
        if (page->level) {
            const Level& level = *page->level;
            json += ", \"levelLoaded\": " + std::string(level.levelLoaded ? "true" : "false");
            json += ", \"playable\": " + std::string(level.levelLoaded && level.ticks > 0 ? "true" : "false");
            json += ", \"ticks\": " + std::to_string(level.ticks);
            json += ", \"points\": " + std::to_string(level.levelPoints);
            json += ", \"won\": " + std::string(level.youWin ? "true" : "false");
            json += ", \"lost\": " + std::string(level.loseLevel ? "true" : "false");
        }
        json += ", \"levelPaused\": " + std::string(page->isPaused ? "true" : "false");
        json += ", \"completedShown\": " + std::to_string(page->completedShown);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The page's address, as options.
    boot::GameArgs args;
    boot::ShowSettings show;   // only what the replay settings need
    platform::web::WebConfig config;
    bool fixedStep = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--seed") {
            unsigned long long seed = 0;
            if (!platform::ParseWhole(value, seed)) {
                std::printf("web: seed '%s' is not a whole number; ignored\n", value.c_str());
                continue;
            }
            config.seed = seed;
            continue;
        }
        if (name == "--fixed-step") {
            fixedStep = value != "0";
            continue;
        }
        bool known = false;
        for (const boot::GameOption& o : boot::GameOptions()) {
            if (o.name != name) continue;
            known = true;
            if (name == "--record" || name == "--shot" || name == "--host-pipe") {
                std::printf("web: %s is for the desktop program; ignored\n", name.c_str());
                break;
            }
            if (std::string why = o.apply(args, o.value.empty() ? std::string() : value); !why.empty())
                std::printf("web: %s %s; ignored\n", name.c_str(), why.c_str());
            break;
        }
        if (!known) std::printf("web: unknown option %s; ignored\n", name.c_str());
    }
    if (std::string why = boot::Prepare(args, show, false); !why.empty()) return Fail(why);
    config.fixedStep = fixedStep || !show.screenshot.empty();

    app = std::make_unique<platform::web::WebApp>(config);
    if (!app->Init()) return Fail(app->lastLogLine().empty() ? "the browser backend did not open" : app->lastLogLine());

    boot::RunContext context;
    context.engine = &app->engine();
    context.dataDir = config.dataDir;
    // Start-up figures count from the page's opening, as the browser's own do.
    context.startedAt = std::chrono::steady_clock::now() -
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double, std::milli>(emscripten_get_now()));
    context.seed = config.seed;
    context.exactReplay = config.fixedStep;
    context.setBeforeFrame = [](std::function<void(platform::Engine&)> hook) { app->beforeFrame = std::move(hook); };
    context.makeHost = [cloud = config.dataDir + "/host-cloud.txt"](platform::Engine& engine)
        -> std::unique_ptr<platform::HostActivity> { return std::make_unique<platform::web::WebHost>(engine, cloud); };
    context.hostName = "page host";
    // The harbour: the one the setting "HarbourHost" names, else the page's
    // own origin when it was served over HTTP (a harbour serves the site),
    // used once it answers.
    context.wrapHost = [fixed = config.fixedStep](platform::Engine& engine, std::unique_ptr<platform::HostActivity> inner)
        -> std::unique_ptr<platform::HostActivity> {
        const std::string named = engine.prefs().GetString("HarbourHost");
        const bool served = EM_ASM_INT({ return location.protocol === "http:" || location.protocol === "https:"; }) != 0;
        if (named.empty() && !served) return inner;
        return std::make_unique<HarbourHost>(engine, std::move(inner),
                                             std::make_unique<platform::web::FetchHttpClient>(engine), named, fixed,
                                             named.empty());
    };
    game = std::make_unique<boot::GameBoot>(std::move(context), std::move(args));
    if (std::string why; !game->Start(why)) return Fail(why);
    app->gameStats = GameStats;
    app->afterFrame = Observe;
    // The menu and the map at rest: only their decoration moves by itself.
    app->quietPage = [] {
        GameControl* control = game ? game->control() : nullptr;
        const int state = GameControl::GAME_STATE;
        return control && !control->Sliding() && (state == GameControl::MENUVIEW || state == GameControl::LEVELVIEW);
    };
    app->Start();
    return 0;
}
