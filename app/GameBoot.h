#pragma once
// --- GameBoot: the game on a desktop engine
// Everything that turns a started DesktopApp into Broadside: the sorting
// layers in draw order, the templates of every subsystem, the host the
// bridge talks to, the controller that shows the main menu (or starts
// straight into one level), and the run's touch player, recorder and bot.
//
// Touch logs are the one format of the game and the simulator (play/TouchLog.h):
//   FRAME down|drag|up X Y        design coordinates, 800 x 480, y down
// Frame f of a log is handled in the frame that runs at game time
// (f + 1) / 60 s, which is the simulator's frame f, so a run recorded by
// `broadside-sim --level L --seed N --record F` has its touches land at the
// same moments of `broadside --level L --seed N --input F`. Frames count
// from the start of the program, which for --level is the start of the level.
//
// Points are map coordinates: on a screen narrower than 5:3 the crop puts
// content placed from map coordinates (tracks, cannons, level thumbs, menu
// buttons, windows) 100 x ScreenAdaptation::clip_width design units left of
// its map point, and a log point is moved by as much before it goes through
// the camera, so a touch lands on the same button or thumb on every screen
// shape. Items anchored to the right edge (the header's pause button, the
// menu's ranking and settings buttons) move twice as far and are missed on
// such screens. A level's play can still come out differently on another
// shape (the crop moves the play area's edges and rounds coin places), so a
// replay of a level is exact on the shape it was recorded on.
//
// Window runs with --input or --record run on the fixed 1/60 s clock (paced
// at 60 frames per second), so that a recorded run replays exactly.
//
// Sections: Options / Set-up / The run
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Handle.h"
#include "foundation/TouchLog.h"

namespace platform {
class Engine;
class HostActivity;
namespace desktop {
class DesktopApp;
struct DesktopConfig;
}  // namespace desktop
}  // namespace platform
class GameControl;
class MainPage;

namespace boot {

// A window or offscreen picture (--size, --resize) of at most 8192 pixels a
// side and no more pixels than an 8K screen: "WIDTHxHEIGHT" read into w, h;
// false when it is not one.
bool ParseScreenSize(const std::string& text, int& w, int& h);
inline constexpr const char* kScreenSizeRule = "WIDTHxHEIGHT (16 to 8192 each, at most 7680x4320 pixels in all)";

// --- Options

struct GameArgs {
    std::string level;              // --level: start straight into it ("" = the main menu)
    std::string inputPath;          // --input: touches to replay
    std::string recordPath;         // --record: where the run's touches go
    bool bot = false;               // --bot: the built-in player plays every level shown
    bool hostPipe = false;          // --host-pipe: the host protocol over two descriptors
    int hostAnswerFd = -1;          //   answers are read from this one
    int hostEventFd = -1;           //   events are written to this one
    // --shot: pictures taken during one fixed-step run, (game seconds, PNG file).
    std::vector<std::pair<double, std::string>> shots;
    // --resize: offscreen, the screen changes to w x h at that game time, as
    // a resized window would.
    struct Resize {
        double at = 0;
        int w = 0, h = 0;
    };
    std::vector<Resize> resizes;
    bool frameStats = false;        // --frame-stats: log frame times at the end
    int platform = 0;               // --platform: GameConfig::IPHONE or ANDROID (0 = the stored setting)
};

struct GameOption {
    std::string_view name;
    std::string_view value;         // what the value is ("" = a flag)
    std::string_view help;
    // Applies the option; returns "" or the reason the value is wrong.
    std::function<std::string(GameArgs&, const std::string& value)> apply;
};

// The game's command-line options (the program lists them with its own).
const std::vector<GameOption>& GameOptions();

// What the backend shows and when it stops, as far as the game's options
// touch it (the desktop's DesktopConfig fields of the same names).
struct ShowSettings {
    bool offscreen = false;
    std::string screenshot;          // PNG written at `at`, then the run ends
    std::optional<double> at;        // game time of the screenshot / end of an offscreen run
};

// Checks the options against each other and the show settings, and adjusts
// the show settings a replay needs. Returns "" or one line.
std::string Prepare(GameArgs& args, ShowSettings& show, bool sandbox);

// --- Set-up

// The game's sorting layers, bottom first: the menu and map pages, the
// gameplay page's fifteen layers, the effects (under the windows' veil),
// the dialog windows and the popup on top. Call before any subsystem registers its own (theirs are
// then already known and keep this order).
void RegisterGameLayers(platform::Engine& engine);
// The templates of every subsystem, in the order they rely on: effects
// first (the explosions the gameplay page would otherwise make plain), then
// gameplay, then the interface (whose windows draw above the page).
void RegisterGameTemplates(platform::Engine& engine);

// Design point (800 x 480, y down) <-> engine pixels through the camera, in
// the page's coordinates (no crop shift).
void DesignToPixels(platform::Engine& engine, float x, float y, float& px, float& py);
void PixelsToDesign(platform::Engine& engine, float px, float py, float& x, float& y);

// --- The run

// What the run needs of the backend that shows it (a desktop window or
// surface, or the browser page).
struct RunContext {
    platform::Engine* engine = nullptr;
    std::string dataDir;            // the desktop host keeps its cloud copy here
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    std::optional<uint64_t> seed;   // the run's seed, when one was given
    bool exactReplay = false;       // on the fixed 1/60 s clock for an exact replay
    std::function<bool(const std::string& file)> savePng;
    // Offscreen: gives the drawing surface a new size (false: it could not).
    std::function<bool(int w, int h)> resizeOffscreen;
    // Installs the hook called before every frame (null removes it).
    std::function<void(std::function<void(platform::Engine&)>)> setBeforeFrame;
    // The host the bridge talks to, when not the desktop host or the pipe host.
    std::function<std::unique_ptr<platform::HostActivity>(platform::Engine&)> makeHost;
    std::string hostName = "desktop host";
    // Wraps the host once it is made (the desktop program puts a harbour
    // behind it when the setting "HarbourHost" names one).
    std::function<std::unique_ptr<platform::HostActivity>(platform::Engine&, std::unique_ptr<platform::HostActivity>)>
        wrapHost;
};

class GameBoot {
public:
    GameBoot(platform::desktop::DesktopApp& app, GameArgs args);
    // The same with a wrapper for its host (RunContext::wrapHost).
    GameBoot(platform::desktop::DesktopApp& app, GameArgs args, decltype(RunContext::wrapHost) wrapHost);
    GameBoot(RunContext context, GameArgs args);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Reads the input file, sets up the host and the game and hooks the frame
    // loop. False with one line in `error` when a file or descriptor is bad
    // (exit code 2).
    bool Start(std::string& error);
    // After DesktopApp::Run: writes the record file and the figures. Returns
    // the exit code (`runResult`, or 1 when the record could not be written).
    int Finish(int runResult);

    GameControl* control() const;
    // The gameplay page being shown (null on the menu and the map).
    MainPage* playingPage() const;
    // Every touch handed to the engine so far, as the record file has them.
    const std::vector<touchlog::TouchEvent>& touches() const { return recorded_; }

private:
    struct Bot;
    struct Recorder;
    void BeforeFrame();
    void FeedTouches(long logFrame);
    void Feed(const touchlog::TouchEvent& t);
    void Observe();
    void TakeShots();
    void ApplyResizes();
    void WatchProgress();
    void NotePopup(GameControl& c, const std::function<std::string()>& when);
    void NoteFrameTime();
    double MsSinceStart() const;

    RunContext context_;
    platform::Engine& engine_;
    GameArgs args_;
    std::unique_ptr<platform::HostActivity> host_;
    platform::ObjectRef control_;
    std::vector<touchlog::TouchEvent> input_;
    size_t nextInput_ = 0;
    std::unique_ptr<Bot> bot_;
    std::vector<touchlog::TouchEvent> recorded_;
    std::vector<touchlog::TouchEvent> scratch_;
    bool observeHuman_ = false;
    bool obsDown_ = false;          // the pointer as last observed
    float obsX_ = -1, obsY_ = -1;
    platform::ObjectRef recorderObject_;
    size_t nextShot_ = 0;
    bool shotFailed_ = false;        // a --shot could not be written: the run fails
    size_t nextResize_ = 0;
    bool restoredMenuLink_ = false;

    // Progress notes (one log line each).
    int lastState_ = -1;
    bool lastSliding_ = false;
    platform::ObjectRef notedPage_;
    bool notedPlayable_ = false, notedEnd_ = false, notedWindow_ = false;
    platform::ObjectRef notedPopup_;     // the rate / recommend / thanks popup last noted open
    long firstPointsFrame_ = -1;
    std::string openWindow_;            // name of the window shown over the page ("" none)
    int notedCannon_ = -1;
    bool notedOut_ = false;

    // Frame times (--frame-stats): wall time between frames and the game
    // thread's CPU time per frame, milliseconds.
    std::vector<float> frameWallMs_, frameCpuMs_;
    // Level ticks (--frame-stats): the frame of the last one and the number
    // of frames between ticks, counted over the run.
    long lastTickCount_ = -1, lastTickFrame_ = -1;
    std::vector<int> tickGaps_;
    std::chrono::steady_clock::time_point lastWall_;
    double lastCpuMs_ = -1;
};

}  // namespace boot
