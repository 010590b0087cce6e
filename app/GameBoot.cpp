/*
 * Turns parsed command-line options into a running game and drives that game from a hook called
 * before every frame. The option table fills a GameArgs, Prepare checks it against the show
 * settings and sorts its timed lists, and Start then makes the host, layers, templates and
 * controller and installs the hook. From there BeforeFrame does the work: it takes due pictures,
 * applies due resizes, logs progress and hands the engine the touches of the log or the bot. Those
 * touches, or the ones seen from a person, gather in one list which Finish writes out after the
 * run. Prepare has to come before Start, and Finish after the last frame.
 */
#include "app/GameBoot.h"

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "content/LevelSelectLayout.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "effects/EffectsTemplates.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/ScreenAdaptation.h"
#include "gameplay/GameplayTemplates.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/Levels.h"
#include "gameplay/MainPage.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/PipeHost.h"
#include "play/Bot.h"
#include "ui/GameControl.h"
#include "ui/LevelPage.h"
#include "ui/PageInterface.h"
#include "ui/Popup.h"
#include "ui/UiTemplates.h"
#include "ui/TipWIndowsScript.h"
#include "ui/WindowsBase.h"

// --- Sections
// --- Options
// --- Set-up
// --- The run: start, frame hook, touches, shots, progress notes, figures

namespace boot {

// The outputs are written only on success, so a caller's w and h survive a refusal. The area limit
// is 33,177,600 pixels, which bites before both sides reach 8192: "8192x4050" is exactly that and
// passes, "8192x4096" gives 33,554,432 and is refused. The product is taken in long long before
// anything is narrowed to int.
bool ParseScreenSize(const std::string& text, int& w, int& h) {
    constexpr long long kMaxSide = 8192, kMaxPixels = 7680LL * 4320LL;
    const size_t x = text.find('x');
    long long lw = 0, lh = 0;
    // The npos test must stay first: with no 'x', x + 1 would wrap to 0 and the second parse would
    // read the whole text. A second 'x' stays in the right-hand part, which then is not a whole
    // number, so "100x200x300" fails.
    if (x == std::string::npos || !platform::ParseWholeIn(std::string_view(text).substr(0, x), lw, 16LL, kMaxSide) ||
        !platform::ParseWholeIn(std::string_view(text).substr(x + 1), lh, 16LL, kMaxSide) || lw * lh > kMaxPixels)
        return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

namespace {

constexpr double kStep = platform::kFixedStep;

// Numbers go through the engine's one number test (all of the text, decimal, finite).
bool ToInt(const std::string& s, long long& out, long long lo, long long hi) { return platform::ParseWholeIn(s, out, lo, hi); }

// The bounds admit the full finite range of double, so the options that call this add their own
// limits, such as 0 to 86400 seconds.
bool ToDouble(const std::string& s, double& out) {
    return platform::ParseWholeIn(s, out, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// F_GETFD merely reads the descriptor's flags, so the test neither consumes data nor changes
// anything about the descriptor.
bool DescriptorOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// How far left of its map point the crop of a narrow screen puts content
// placed from map coordinates, in design units (0 on 5:3 and wider). Touch
// logs are in map coordinates; the page sees touches in its own, this much
// to the left.
float CropShift() { return 100.0f * ScreenAdaptation::clip_width; }

const char* PageTitle(int state) {
    switch (state) {
        case GameControl::MENUVIEW: return "main menu";
        case GameControl::LEVELVIEW: return "level-select map";
        case GameControl::MAINVIEW: return "gameplay page";
        default: return "no page";
    }
}

// The absolute value means little by itself; NoteFrameTime subtracts two readings, and both have
// to be taken on the same thread. 2 s and 500,000,000 ns come out as 2500 ms.
double ThreadCpuMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Median and 99th percentile of a sample (sorted in place).
std::pair<double, double> MedianP99(std::vector<float>& v) {
    // Without this return, size() - 1 would wrap around for an empty sample and the index would
    // run off the vector.
    if (v.empty()) return {0, 0};
    std::sort(v.begin(), v.end());
    // Takes the element at floor(q * n), capped at the last one, with no averaging. For four
    // values the median is element 2, the upper of the middle pair, and the 99th percentile is
    // element 3 (3.96 cut down).
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]; };
    return {at(0.5), at(0.99)};
}

}  // namespace

// --- Options

const std::vector<GameOption>& GameOptions() {
    // Built once, on the first call, and handed out by reference afterwards. An apply function
    // checks its value before it touches GameArgs, so a refused value leaves the arguments as they
    // were. Repeating --shot or --resize adds an entry; repeating another option that takes a
    // value replaces the earlier value.
    static const std::vector<GameOption> options = {
        {"--level", "NAME", "start straight into a level (\"1-1\" ... \"15-7\"); the way out leads to the map",
         [](GameArgs& a, const std::string& v) {
             // A wrong name is caught while the options are read, not when the level would load.
             // The message takes its range from the level table itself, and prints "?" for an
             // empty table because front() and back() need at least one entry.
             if (!Levels::FindLevel(v)) {
                 const auto& all = Levels::Entries();
                 return "'" + v + "' is not a level: levels run from " +
                        (all.empty() ? std::string("?") : std::string(all.front().name)) + " to " +
                        (all.empty() ? std::string("?") : std::string(all.back().name));
             }
             a.level = v;
             return std::string();
         }},
        {"--input", "FILE", "replay the touches of a touch log (broadside-sim's format, frames from the start)",
         [](GameArgs& a, const std::string& v) {
             if (v.empty()) return std::string("expects a file name");
             a.inputPath = v;
             return std::string();
         }},
        {"--record", "FILE", "write every touch of the run to a touch log when the run ends",
         [](GameArgs& a, const std::string& v) {
             if (v.empty()) return std::string("expects a file name");
             a.recordPath = v;
             return std::string();
         }},
        {"--bot", "", "the simulator's player plays every level shown (menus are left to you or --input)",
         [](GameArgs& a, const std::string&) { a.bot = true; return std::string(); }},
        {"--host-pipe", "IN,OUT", "speak the host protocol over two open descriptors: answers in, events out "
                                  "(default: the built-in desktop host, its cloud copy beside the preferences)",
         [](GameArgs& a, const std::string& v) {
             // Splits at the first comma: "3,4" reads answers from 3 and writes events to 4, while
             // "3,4,5" is refused because "4,5" is not one number.
             const size_t comma = v.find(',');
             long long in = -1, out = -1;
             if (comma == std::string::npos || !ToInt(v.substr(0, comma), in, 0, 65535) ||
                 !ToInt(v.substr(comma + 1), out, 0, 65535))
                 return "expects two descriptor numbers IN,OUT, got '" + v + "'";
             if (in == out) return std::string("expects two different descriptors");
             a.hostPipe = true;
             a.hostAnswerFd = static_cast<int>(in);
             a.hostEventFd = static_cast<int>(out);
             return std::string();
         }},
        {"--shot", "SECONDS:FILE", "offscreen: also write the frame at that game time as a PNG (repeatable)",
         [](GameArgs& a, const std::string& v) {
             // The first colon ends the time, so a file name may hold colons itself: "1.5:a:b.png"
             // is a picture at 1.5 s in "a:b.png". A colon with nothing after it is refused.
             const size_t colon = v.find(':');
             double t = 0;
             if (colon == std::string::npos || !ToDouble(v.substr(0, colon), t) || t < 0 || t > 86400 ||
                 colon + 1 >= v.size())
                 return "expects SECONDS:FILE, got '" + v + "'";
             a.shots.emplace_back(t, v.substr(colon + 1));
             return std::string();
         }},
        {"--platform", "other|phone", "run as the other platform (its rate and recommend popups open) or as the "
                                      "phone host (default: the stored \"Platform\" setting, else phone)",
         [](GameArgs& a, const std::string& v) {
             if (v == "other") a.platform = GameConfig::IPHONE;
             else if (v == "phone") a.platform = GameConfig::ANDROID;
             else return "expects 'other' or 'phone', got '" + v + "'";
             return std::string();
         }},
        {"--resize", "SECONDS:WxH", "offscreen: the screen becomes WxH pixels at that game time, as a resized "
                                    "window (repeatable)",
         [](GameArgs& a, const std::string& v) {
             const size_t colon = v.find(':');
             // This position is tested for presence only; ParseScreenSize finds the split again in
             // the text after the colon. "5:1280x720" becomes t = 5, w = 1280, h = 720.
             const size_t x = v.find('x', colon == std::string::npos ? 0 : colon);
             double t = 0;
             int w = 0, h = 0;
             if (colon == std::string::npos || x == std::string::npos || !ToDouble(v.substr(0, colon), t) || t < 0 ||
                 t > 86400 || !ParseScreenSize(v.substr(colon + 1), w, h))
                 return std::string("expects SECONDS:") + kScreenSizeRule + ", got '" + v + "'";
             a.resizes.push_back({t, w, h});
             return std::string();
         }},
        {"--frame-stats", "", "log frame times (median, 99th percentile) when the run ends",
         [](GameArgs& a, const std::string&) { a.frameStats = true; return std::string(); }},
    };
    return options;
}

// Stops at the first conflict and returns its text. It also edits its arguments: TakeShots and
// ApplyResizes walk their lists with an index that never goes back, so both lists have to leave
// here in ascending time.
std::string Prepare(GameArgs& args, ShowSettings& show, bool sandbox) {
    const bool gameOptions = !args.level.empty() || !args.inputPath.empty() || !args.recordPath.empty() || args.bot ||
                             args.hostPipe || !args.shots.empty() || args.platform;
    if (sandbox && gameOptions) return "--sandbox takes none of the game's options (--level, --input, --bot, ...)";
    if (!args.resizes.empty()) {
        if (!show.offscreen) return "--resize needs --offscreen (resize a window with the window manager)";
        // Stable, so resizes given for the same moment keep their command-line order. ApplyResizes
        // performs them all before one frame, which leaves the last one given in force.
        std::stable_sort(args.resizes.begin(), args.resizes.end(),
                         [](const GameArgs::Resize& a, const GameArgs::Resize& b) { return a.at < b.at; });
    }
    if (!args.shots.empty()) {
        if (!show.offscreen) return "--shot needs --offscreen";
        std::stable_sort(args.shots.begin(), args.shots.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // After the sort the back is the latest picture, and an end time before it would stop the
        // run too early. Without --at, a last picture at 2 s puts the end two fixed steps later,
        // at about 2.033 s.
        const double last = args.shots.back().first;
        if (show.at && *show.at < last) return "--shot at " + std::to_string(last) + " s comes after --at";
        // Without --at the run ends just after the last picture.
        if (!show.at) show.at = last + 2 * kStep;
    }
    if (!show.offscreen && show.screenshot.empty() && (!args.inputPath.empty() || !args.recordPath.empty())) {
        // A replay is exact only on the fixed clock. The window backend runs
        // on it when a screenshot is due; the "screenshot" goes nowhere.
        show.screenshot = "/dev/null";
        // The run ends when its screenshot is written, so the time is put a whole day of game time
        // away to keep the replay from being cut short.
        show.at = 86400;
    }
    return "";
}

// --- Set-up

void RegisterGameLayers(platform::Engine& engine) {
    std::vector<std::string> layers = {"page_bg", "page", "page_top"};
    // Effects of the play area (explosions, score pop-ups, blast particles)
    // stay under the header, the dimming veil and the windows.
    for (std::string& name : PageLayersWithEffects()) layers.push_back(std::move(name));
    for (const char* name : {"window", "testwin"}) layers.emplace_back(name);
    engine.sortingLayers().Register(layers);
}

void RegisterGameTemplates(platform::Engine& engine) {
    RegisterEffectsTemplates(engine);
    RegisterGameplayTemplates(engine);
    RegisterUiTemplates(engine);
}

// Adds no crop shift: a caller holding map coordinates subtracts CropShift() from x first, as Feed
// does.
void DesignToPixels(platform::Engine& engine, float x, float y, float& px, float& py) {
    const platform::Vec3 world = CoordinateSystem::DesignToScene(x, y);
    const platform::Vec3 p = engine.camera().WorldToScreen(world);
    px = p.x;
    py = p.y;
}

// The way back from DesignToPixels, again without the crop shift; Observe adds the shift
// afterwards to get the map coordinates of a log.
void PixelsToDesign(platform::Engine& engine, float px, float py, float& x, float& y) {
    const platform::Vec3 d = CoordinateSystem::SceneToFlash(engine.camera().ScreenToWorld(px, py));
    x = d.x;
    y = d.y;
}

// --- The run

// The simulator's player, one per gameplay page (a fresh hand for every level,
// as in a simulator run).
struct GameBoot::Bot {
    // The page this player was made for. FeedTouches compares it with the page now shown and
    // builds a new player when they differ.
    platform::ObjectRef page;
    sim::Bot bot;
};

// Watches the pointer after the frame's touches were handled and hands what
// changed to the run (a person's touches in a window).
struct GameBoot::Recorder : platform::Component {
    BROADSIDE_NO_HANDLERS(Recorder, platform::Component)
public:
    // Set by Start and cleared by ~GameBoot, because the component sits in the engine's scene and
    // may still be updated after the GameBoot is gone.
    GameBoot* boot = nullptr;
    void Update() override {
        if (boot) boot->Observe();
    }
};

// engine_ is bound through context_, not through the moved-from parameter, so context_ must stay
// declared before engine_ in the class. The context has to carry a non-null engine, since it is
// dereferenced here.
GameBoot::GameBoot(RunContext context, GameArgs args)
    : context_(std::move(context)), engine_(*context_.engine), args_(std::move(args)) {}

GameBoot::~GameBoot() {
    // The host goes before the engine: nothing may reach it afterwards.
    engine_.SetHost(nullptr);
    if (platform::GameObject* o = recorderObject_.Get())
        if (auto* r = o->GetComponent<Recorder>()) r->boot = nullptr;
    // The installed hook captured this, so it has to be taken out before the object dies.
    if (context_.setBeforeFrame) context_.setBeforeFrame(nullptr);
    host_.reset();
}

// Looked up through the handle on every call, so it gives null before Start has made the
// controller and again once that object no longer exists.
GameControl* GameBoot::control() const {
    platform::GameObject* o = control_.Get();
    return o ? o->GetComponent<GameControl>() : nullptr;
}

// Also null while one page slides to another, which keeps the bot, the level notes and the tick
// figures away from a page that is still moving. The cast yields null for the other page types and
// for an empty view.
MainPage* GameBoot::playingPage() const {
    GameControl* c = control();
    if (!c || c->Sliding()) return nullptr;
    return dynamic_cast<MainPage*>(c->CurGameView.Get());
}

double GameBoot::MsSinceStart() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - context_.startedAt).count();
}

// Every return of false comes before the host, layers or controller are made, so a refused run has
// set up nothing in the engine. The order below it matters: host, platform, layers, templates,
// controller, and last the frame hook.
bool GameBoot::Start(std::string& error) {
    if (!args_.inputPath.empty()) {
        std::string text;
        if (!touchlog::ReadFile(args_.inputPath, text, error)) {
            error = "--input: " + error;
            return false;
        }
        if (!touchlog::ParseTouchLog(text, args_.inputPath, input_, error)) return false;
    }
    if (!args_.recordPath.empty()) {
        // Fail now rather than after a long run (a FIFO would wait for a reader).
        std::string why;
        std::ofstream probe;
        if (platform::OutputPathUsable(args_.recordPath, why)) {
            // Append mode creates a missing file but keeps the contents of an existing one, so an
            // earlier log is not emptied by the probe; Finish does the real writing.
            probe.open(args_.recordPath, std::ios::binary | std::ios::app);
            if (!probe) why = std::strerror(errno);
        }
        if (!why.empty()) {
            error = "--record: cannot write '" + platform::Printable(args_.recordPath) + "': " + why;
            return false;
        }
    }
    for (const auto& [at, file] : args_.shots) {
        std::string why;
        if (!platform::OutputPathUsable(file, why)) {
            error = "--shot: cannot write '" + platform::Printable(file) + "': " + why;
            return false;
        }
    }

    // The host, before the controller's start makes the bridge.
    if (args_.hostPipe) {
        // Both descriptors are tested before the pipe host is built on either of them.
        for (int fd : {args_.hostAnswerFd, args_.hostEventFd}) {
            if (!DescriptorOpen(fd)) {
                error = "--host-pipe: descriptor " + std::to_string(fd) + " is not open";
                return false;
            }
        }
        host_ = std::make_unique<platform::PipeHost>(engine_, args_.hostAnswerFd, args_.hostEventFd);
    } else if (context_.makeHost) {
        host_ = context_.makeHost(engine_);
    } else {
        host_ = std::make_unique<platform::DesktopHost>(engine_,
                                                        (std::filesystem::path(context_.dataDir) / "host-cloud.txt").string());
    }
    // The wrapper takes ownership of the inner host and returns the one to keep. A pipe host is
    // left unwrapped, even when a wrapper was supplied.
    if (context_.wrapHost && !args_.hostPipe) host_ = context_.wrapHost(engine_, std::move(host_));
    // The engine gets a plain pointer while host_ keeps ownership, so the pointer must be
    // withdrawn before host_ is released, as the destructor does.
    engine_.SetHost(host_.get());

    // The platform decides which bridge the controller makes: before it starts.
    GameData::Bind(engine_);
    GameData::Platform = args_.platform ? args_.platform : GameData::PlatformSetting(engine_.prefs(), GameData::Platform);

    RegisterGameLayers(engine_);
    RegisterGameTemplates(engine_);
    Levels table;
    GameControl& control = GameControl::Create(engine_, table.levelList, LevelSelectLayoutPages());
    control_ = control.gameObject().ref();
    if (!args_.level.empty()) {
        // The start sequence shows its first page at once, without a slide:
        // for one frame the gameplay page stands in for the menu.
        LevelPage::TmpLevelName = args_.level;
        // BeforeFrame puts "MenuPage" back after engine frame 0; otherwise the link to the menu
        // would go on naming the gameplay page.
        control.MenuUiLink = control.MainUiLink;
    }

    // Feed already records the touches of a log or the bot, so watching the pointer as well would
    // write those touches twice. The recorder is therefore made only when a person is the sole
    // source.
    observeHuman_ = !args_.recordPath.empty() && args_.inputPath.empty() && !args_.bot;
    if (observeHuman_) {
        platform::GameObject& o = engine_.scene().Create("TouchRecorder");
        o.AddComponent<Recorder>()->boot = this;
        recorderObject_ = o.ref();
    }
    if (args_.frameStats) {
        // The reserved size is also the limit: NoteFrameTime stops adding once a vector is at
        // capacity, so no reallocation disturbs the frames being measured. 65,536 frames are about
        // 18 minutes at 60 frames per second.
        frameWallMs_.reserve(1 << 16);
        frameCpuMs_.reserve(1 << 16);
        tickGaps_.reserve(1 << 16);
    }
    recorded_.reserve(4096);
    scratch_.reserve(16);
    // The lambda holds this, so the GameBoot must stay at one address and outlive the hook;
    // copying is deleted and the destructor removes the hook.
    if (context_.setBeforeFrame) context_.setBeforeFrame([this](platform::Engine&) { BeforeFrame(); });

    std::string how = args_.level.empty() ? "the main menu" : "level " + args_.level;
    if (!args_.inputPath.empty()) how += ", touches from " + args_.inputPath;
    if (args_.bot) how += ", the bot playing";
    if (GameData::Platform == GameConfig::IPHONE) how += ", as the other platform";
    if (context_.exactReplay) how += ", on the fixed 1/60 s clock for an exact replay";
    engine_.log().Note("boot: starting " + how + (args_.hostPipe ? "; host on descriptors" : "; " + context_.hostName));
    return true;
}

// A failure here turns only a 0 into 1: a run that ended with 2 still returns 2 even if a picture
// or the record failed. A failed record does not keep the figures below from being logged.
int GameBoot::Finish(int runResult) {
    int code = runResult;
    if (shotFailed_ && code == 0) code = 1;
    if (!args_.recordPath.empty()) {
        std::ostringstream out;
        out << "# broadside touch log: FRAME down|drag|up X Y (design coordinates)";
        if (!args_.level.empty()) out << ", level " << args_.level;
        if (context_.seed) out << ", seed " << *context_.seed;
        out << '\n';
        for (const touchlog::TouchEvent& t : recorded_) out << touchlog::FormatTouch(t);
        std::string why;
        if (!platform::WriteOutputFile(args_.recordPath, out.str(), why)) {
            engine_.log().Write("boot: --record: writing '" + platform::Printable(args_.recordPath) + "' failed: " + why);
            if (code == 0) code = 1;
        } else {
            engine_.log().Note("boot: " + std::to_string(recorded_.size()) + " touches written to " + args_.recordPath);
        }
    }
    if (args_.frameStats && !frameWallMs_.empty()) {
        const size_t n = frameWallMs_.size();
        auto [wallMed, wallP99] = MedianP99(frameWallMs_);
        auto [cpuMed, cpuP99] = MedianP99(frameCpuMs_);
        char buf[240];
        std::snprintf(buf, sizeof buf,
                      "boot: frame times over %zu frames: interval median %.2f ms, 99th percentile %.2f ms; "
                      "game-thread CPU per frame median %.2f ms, 99th percentile %.2f ms",
                      n, wallMed, wallP99, cpuMed, cpuP99);
        engine_.log().Note(buf);
    }
    if (args_.frameStats && !tickGaps_.empty()) {
        size_t two = 0;
        // Counts the gaps of exactly two frames; the line reports the rest. With 200 intervals of
        // which 190 are two frames long it says 5.0 %.
        for (int g : tickGaps_) two += g == 2 ? 1 : 0;
        char buf[200];
        std::snprintf(buf, sizeof buf, "boot: level ticks: %zu intervals, %.1f %% of them not two frames apart",
                      tickGaps_.size(),
                      100.0 * static_cast<double>(tickGaps_.size() - two) / static_cast<double>(tickGaps_.size()));
        engine_.log().Note(buf);
    }
    return code;
}

// Called before every frame. Engine frame k runs at game time k / 60 on the
// fixed clock; it handles the touches of log frame k - 1.
void GameBoot::BeforeFrame() {
    const long k = static_cast<long>(engine_.FrameCount());
    if (args_.frameStats) NoteFrameTime();
    // Pictures come before resizes, so a shot and a resize due at the same moment give a picture
    // at the old size. Progress is noted before the touches are fed, so its lines describe the
    // frame that has just run.
    TakeShots();
    ApplyResizes();
    if (k >= 1 && !restoredMenuLink_) {
        // The start sequence has run (engine frame 0): the menu is the menu again.
        restoredMenuLink_ = true;
        if (GameControl* c = control()) {
            c->MenuUiLink = "MenuPage";
            // With --level the start sequence leaves the menu state set although the gameplay page
            // is shown. Correcting it before WatchProgress, which skips frame 0, makes the first
            // page line name the gameplay page.
            if (!args_.level.empty() && GameControl::GAME_STATE == GameControl::MENUVIEW)
                GameControl::GAME_STATE = GameControl::MAINVIEW;
        }
    }
    WatchProgress();
    // Nothing is fed before engine frame 0, since the start sequence has not run yet. Log frame 0
    // goes in before engine frame 1.
    if (k >= 1) FeedTouches(k - 1);
}

void GameBoot::FeedTouches(long logFrame) {
    // Takes everything due up to now, in list order; an event that lies ahead holds back those
    // behind it.
    while (nextInput_ < input_.size() && input_[nextInput_].frame <= logFrame) {
        touchlog::TouchEvent t = input_[nextInput_++];
        // A late event is stamped with the frame it is really delivered in, so a recording made
        // during a replay tells what the engine received.
        t.frame = logFrame;
        Feed(t);
    }
    if (!args_.bot) return;
    MainPage* page = playingPage();
    if (!page) return;
    // The handle identifies the page object, not the level name, so a new page for the same level
    // also gets a fresh player.
    if (!bot_ || bot_->page != page->gameObject().ref()) {
        sim::Bot::Settings settings;
        settings.seed = context_.seed.value_or(1);
        bot_ = std::make_unique<Bot>(Bot{page->gameObject().ref(), sim::Bot(settings)});
    }
    scratch_.clear();
    bot_->bot.Decide(logFrame, *page, scratch_);
    // The bot aims in the page's coordinates; the log keeps map coordinates.
    for (touchlog::TouchEvent& t : scratch_) {
        // Feed subtracts the same shift again, so the engine gets the point the bot chose while
        // the record gets map coordinates. With a shift of 40, a bot x of 300 is recorded as 340
        // and fed as 300.
        t.x += CropShift();
        Feed(t);
    }
}

void GameBoot::Feed(const touchlog::TouchEvent& t) {
    float px = 0, py = 0;
    DesignToPixels(engine_, t.x - CropShift(), t.y, px, py);
    switch (t.kind) {
        case touchlog::TouchKind::Down: engine_.TouchDown(px, py); break;
        case touchlog::TouchKind::Drag: engine_.TouchDrag(px, py); break;
        case touchlog::TouchKind::Up: engine_.TouchUp(px, py); break;
    }
    // The touch is kept as it came in, before the shift and the pixel conversion, and only when a
    // record file was asked for.
    if (!args_.recordPath.empty()) recorded_.push_back(t);
}

// A person's touches, seen after the frame handled them. A touch that went
// down and up within one frame shows as a move of the pointer while up and
// is written as a tap at the point where it ended.
void GameBoot::Observe() {
    bool& wasDown = obsDown_;
    float& lastX = obsX_;
    float& lastY = obsY_;
    const platform::InputState& in = engine_.input();
    const long logFrame = static_cast<long>(engine_.FrameCount()) - 2;
    // There is no log frame for a touch this early. The pointer is still remembered, so a button
    // already held or a position already set does not show up later as a change.
    if (logFrame < 0) {
        wasDown = in.down;
        lastX = in.pixelX;
        lastY = in.pixelY;
        return;
    }
    const bool moved = in.pixelX != lastX || in.pixelY != lastY;
    float x = 0, y = 0;
    PixelsToDesign(engine_, in.pixelX, in.pixelY, x, y);
    x += CropShift();
    auto note = [&](touchlog::TouchKind kind) { recorded_.push_back({logFrame, kind, x, y}); };
    // One branch is taken per frame, so a press that also moved is a single Down at the new point,
    // and a release that moved is a single Up with no Drag before it.
    if (in.down && !wasDown) note(touchlog::TouchKind::Down);
    else if (in.down && moved) note(touchlog::TouchKind::Drag);
    else if (!in.down && wasDown) note(touchlog::TouchKind::Up);
    else if (!in.down && moved) {
        note(touchlog::TouchKind::Down);
        note(touchlog::TouchKind::Up);
    }
    wasDown = in.down;
    lastX = in.pixelX;
    lastY = in.pixelY;
}

void GameBoot::TakeShots() {
    // Before the first frame there is no picture to save. The small tolerance below lets a time
    // that rounding left just under the mark still count: a shot at 1.5 s takes engine frame 90,
    // and several shots due together save the same picture.
    if (nextShot_ >= args_.shots.size() || engine_.FrameCount() == 0) return;
    // The picture on the renderer is the frame that ran at Now().
    while (nextShot_ < args_.shots.size() && engine_.Now() >= args_.shots[nextShot_].first - 1e-9) {
        const std::string& file = args_.shots[nextShot_].second;
        char buf[64];
        std::snprintf(buf, sizeof buf, " at %.3f s (frame %llu)", engine_.Now(),
                      static_cast<unsigned long long>(engine_.FrameCount() - 1));
        if (context_.savePng && context_.savePng(file))
            engine_.log().Note("shot: " + file + buf);
        else
            shotFailed_ = true;   // the renderer said why; the run fails at its end
        // Moves on after a failure too, so a file that cannot be written is tried once and not
        // again before every frame.
        ++nextShot_;
    }
}

void GameBoot::ApplyResizes() {
    while (nextResize_ < args_.resizes.size() && engine_.Now() >= args_.resizes[nextResize_].at - 1e-9) {
        const GameArgs::Resize& r = args_.resizes[nextResize_++];
        // The surface changes first, and the engine hears of the new size only if that worked, so
        // the two do not disagree. A refused resize is used up without a log line.
        if (!context_.resizeOffscreen || !context_.resizeOffscreen(r.w, r.h)) continue;
        engine_.SetScreenSize(r.w, r.h);
        char buf[96];
        std::snprintf(buf, sizeof buf, "boot: screen resized to %dx%d at %.3f s", r.w, r.h, engine_.Now());
        engine_.log().Note(buf);
    }
}

// One log line per step a player would notice: the page shown, the level
// playable, the first points, won or lost, the window.
void GameBoot::WatchProgress() {
    GameControl* c = control();
    if (!c || engine_.FrameCount() == 0) return;
    // Formatted only for a line that is written (this runs every frame).
    auto when = [this] {
        char text[80];
        std::snprintf(text, sizeof text, " at %.3f s (frame %llu, %.0f ms after start)", engine_.Now(),
                      static_cast<unsigned long long>(engine_.FrameCount() - 1), MsSinceStart());
        return std::string(text);
    };
    const int state = GameControl::GAME_STATE;
    const bool sliding = c->Sliding();
    // During a slide the state already names the page being approached. The end of the slide flips
    // the second test, so the "shown" line appears even though the state stayed the same.
    if (state != lastState_ || sliding != lastSliding_) {
        if (!sliding)
            engine_.log().Note(std::string("boot: ") + PageTitle(state) + " shown" + when());
        else
            engine_.log().Note(std::string("boot: sliding to the ") + PageTitle(state) + when());
        lastState_ = state;
        lastSliding_ = sliding;
    }
    // The dialog window over the page (keys, pads and focus reach them too).
    std::string window;
    // Of several dialogs the last child wins, and a TipWIndowsScript counts only while nothing
    // else has been found. A closing window is passed over, and during a slide the name stays
    // empty, so an open window is logged as closed when the slide begins.
    if (!sliding)
        if (PageInterface* shown = c->CurGameView.Get())
            for (platform::GameObject* child : shown->gameObject().children())
                if (auto* w = child->GetComponent<WindowsBase>(); w && !w->Closing())
                    // A dialog over a hint beside the play is the one to name.
                    if (window.empty() || !dynamic_cast<TipWIndowsScript*>(w)) window = child->name();
    if (window != openWindow_) {
        if (!openWindow_.empty()) engine_.log().Note("boot: window " + openWindow_ + " closed" + when());
        if (!window.empty()) engine_.log().Note("boot: window " + window + " open" + when());
        openWindow_ = window;
    }
    // Has to run before the return below, because popups are also noted over pages that are not
    // the gameplay page.
    NotePopup(*c, when);
    MainPage* page = playingPage();
    if (!page || !page->level) return;
    // A different page object starts all level notes afresh, even for the same level name. The
    // cannon goes back to -1 so that index 0 counts as a change.
    if (notedPage_ != page->gameObject().ref()) {
        notedPage_ = page->gameObject().ref();
        notedPlayable_ = notedEnd_ = notedWindow_ = false;
        firstPointsFrame_ = -1;
        notedCannon_ = -1;
        notedOut_ = false;
    }
    const Level& level = *page->level;
    auto name = [page] { return "level " + page->levelName; };
    if (!notedPlayable_ && level.levelLoaded && level.ticks > 0) {
        notedPlayable_ = true;
        engine_.log().Note("boot: " + name() + " playable, first tick" + when());
    }
    // The active cannon and its shots, with the aim they left with.
    if (level.levelLoaded && level.activeCannonIndex != notedCannon_) {
        notedCannon_ = level.activeCannonIndex;
        // The index counts from 0 and the log from 1, so index 0 is written as "cannon 1".
        engine_.log().Note("boot: " + name() + " cannon " + std::to_string(notedCannon_ + 1) + " active" + when());
    }
    if (const Connon* cannon = level.activeCannon.Get()) {
        // Logs the change of Out from false to true, not the state, so a shot in flight gives one
        // line however many frames it lasts.
        if (cannon->Out && !notedOut_) {
            char bearing[48];
            std::snprintf(bearing, sizeof bearing, " shot fired bearing %.1f", cannon->angle);
            engine_.log().Note("boot: " + name() + bearing + when());
        }
        notedOut_ = cannon->Out;
    }
    if (firstPointsFrame_ < 0 && level.levelPoints > 0) {
        // Doubles as the "already noted" mark: the early return at frame count 0 means this is at
        // least 0, while -1 stands for no points yet.
        firstPointsFrame_ = static_cast<long>(engine_.FrameCount()) - 1;
        engine_.log().Note("boot: " + name() + " first points" + when());
    }
    if (!notedEnd_ && (level.youWin || level.loseLevel)) {
        notedEnd_ = true;
        engine_.log().Note("boot: " + name() + (level.youWin ? " won" : " lost") + ", points " +
                            std::to_string(level.levelPoints) + ", ticks " + std::to_string(level.ticks) + when());
    }
    if (!notedWindow_ && (page->completedShown > 0 || page->gameOverShown > 0)) {
        notedWindow_ = true;
        engine_.log().Note("boot: " + name() + (page->completedShown > 0 ? " level-complete" : " game-over") +
                            " window asked for" + when());
    }
}

// The popups of the other platform: which one opened over which page, and
// when it went (answered or not).
void GameBoot::NotePopup(GameControl& c, const std::function<std::string()>& when) {
    PageInterface* page = c.CurGameView.Get();
    Popup* popup = page ? page->PopupObj.Get() : nullptr;
    const platform::ObjectRef now = popup ? popup->gameObject().ref() : platform::ObjectRef{};
    if (now == notedPopup_) return;
    // The closing line needs the old popup's object to be gone. If the popup merely stops being
    // the current one while its object lives on, it is forgotten without a line.
    if (!notedPopup_.IsEmpty() && !notedPopup_.Get()) engine_.log().Note(std::string("boot: popup closed") + when());
    notedPopup_ = now;
    if (!popup) return;
    const char* kind = "thanks";
    for (const auto& row : popup->Rows())
        if (dynamic_cast<winImageload*>(row.Get())) kind = "recommend";
    // The kind is judged by content: a winImageload row makes it "recommend" whatever the number
    // of rows, otherwise five or more rows make it "rate" and fewer "thanks". The string_view
    // compares the characters, where two plain pointers would compare addresses.
    if (std::string_view(kind) == "thanks" && popup->Rows().size() >= 5) kind = "rate";
    engine_.log().Note(std::string("boot: ") + kind + " popup open over the " + PageTitle(GameControl::GAME_STATE) + when());
}

void GameBoot::NoteFrameTime() {
    // Frames between level ticks, while a level is playable (the cadence).
    if (MainPage* page = playingPage(); page && page->level && page->level->levelLoaded) {
        const long ticks = page->level->ticks;
        const long frame = static_cast<long>(engine_.FrameCount());
        // A gap counts only when the tick number rose by exactly one: tick 10 seen at frame 100
        // and tick 11 at frame 102 give 2. The first change seen merely sets the starting frame,
        // and a jump or a restart moves that frame without adding a gap.
        if (lastTickCount_ >= 0 && ticks != lastTickCount_) {
            if (lastTickFrame_ >= 0 && ticks == lastTickCount_ + 1 && tickGaps_.size() < tickGaps_.capacity())
                tickGaps_.push_back(static_cast<int>(frame - lastTickFrame_));
            lastTickFrame_ = frame;
        }
        lastTickCount_ = ticks;
    } else {
        // Forgetting both values keeps the time spent between levels or in a slide from being
        // counted as one long gap.
        lastTickCount_ = lastTickFrame_ = -1;
    }
    const auto now = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuMs();
    // The first call has no earlier reading (-1) and only sets the baseline. Both vectors grow
    // together here, so the wall capacity test covers both, and Finish may report them under one
    // frame count.
    if (lastCpuMs_ >= 0 && frameWallMs_.size() < frameWallMs_.capacity()) {
        frameWallMs_.push_back(static_cast<float>(std::chrono::duration<double, std::milli>(now - lastWall_).count()));
        frameCpuMs_.push_back(static_cast<float>(cpu - lastCpuMs_));
    }
    lastWall_ = now;
    lastCpuMs_ = cpu;
}

}  // namespace boot
