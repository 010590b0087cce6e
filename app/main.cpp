// --- broadside: the desktop game
// Parses the command line, opens the desktop backend (window or offscreen),
// builds the starting scene and runs it. Exit codes: 0 done, 1 the run could
// not start or its screenshot failed, 2 bad command line.
//
// Adding an option: one entry in Options() below, a field in Args if it needs
// one. Values come as the next argument or after '=' (--size=960x640).
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameBoot.h"
#include "app/HarbourHost.h"
#include "app/Sandbox.h"
#include "app/SceneBoot.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/desktop/CurlHttpClient.h"
#include "platform/desktop/DesktopApp.h"

namespace {

// Everything the command line decides, gathered in one place before anything opens. The apply
// functions in Options() write into it, Parse fills it option by option and then checks the fields
// against each other, and main hands the parts on: desktop to DesktopApp, sandboxOptions to the
// test bench, game to GameBoot. Nothing here acts by itself, so a wrong command line ends the
// program before a window exists.
struct Args {
    platform::desktop::DesktopConfig desktop;
    bool sandbox = false;
    std::string scene;              // --scene: a test scene ("list" prints them)
    sandbox::Options sandboxOptions;
    boot::GameArgs game;
    bool help = false;
};

// One row serves Parse, PrintHelp and PrintManOptions, so an option cannot be accepted without
// also being listed. The views do not own their text: it has to live as long as the table, as
// string literals do.
struct Option {
    std::string_view name;
    std::string_view value;   // what the value is ("" = a flag without one)
    std::string_view help;
    // Applies the option; returns "" or the reason the value is wrong.
    std::function<std::string(Args&, const std::string& value)> apply;
};

// Every number on the command line goes through the engine's one number
// test: all of the text, decimal, no blanks, no sign other than '-', finite.
bool ToDouble(const std::string& s, double& out) {
    // The lower bound is written as -max() because min() of a floating type is the smallest
    // positive normal number, not the most negative one.
    return platform::ParseWholeIn(s, out, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

bool ToInt(const std::string& s, long long& out, long long lo, long long hi) { return platform::ParseWholeIn(s, out, lo, hi); }


// Built on the first call and kept until the program ends. Callers get a reference to the same
// vector, so a pointer to an entry stays valid.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = [] {
    std::vector<Option> list = {
        {"--help", "", "show this help", [](Args& a, const std::string&) { a.help = true; return std::string(); }},
        {"--sandbox", "", "start the engine test bench (rolling balls, a cannon, a draggable panel)",
         [](Args& a, const std::string&) { a.sandbox = true; return std::string(); }},
        {"--balls", "N", "sandbox: number of rolling balls (default 24)",
         [](Args& a, const std::string& v) {
             long long n = 0;
             // The range is checked while the number is still a long long, so the cast to int
             // below cannot lose anything.
             if (!ToInt(v, n, 0, 5000)) return "expects a count from 0 to 5000, got '" + v + "'";
             a.sandboxOptions.balls = static_cast<int>(n);
             return std::string();
         }},
        {"--scene", "NAME", "open a test scene of the game's effects, windows and content ('list' shows them)",
         [](Args& a, const std::string& v) {
             // The word 'list' takes this path too: main compares the stored name with it, so
             // Known has to accept it.
             if (!sceneboot::Known(v)) return "'" + v + "' is not a test scene (--scene list shows them)";
             a.scene = v;
             return std::string();
         }},
        {"--offscreen", "", "draw with the software renderer, no window, no sound; fixed 1/60 s steps",
         [](Args& a, const std::string&) { a.desktop.offscreen = true; return std::string(); }},
        {"--size", "WxH", "window or offscreen size in pixels (window default: 5:3 in 80 % of the screen, "
                          "then as it was left; offscreen 800x480)",
         [](Args& a, const std::string& v) {
             // Parsed into locals first, so a refused size leaves the desktop settings as they
             // were. sizeGiven records that the size came from the user and not from a default.
             int w = 0, h = 0;
             if (!boot::ParseScreenSize(v, w, h)) return std::string("expects ") + boot::kScreenSizeRule + ", got '" + v + "'";
             a.desktop.width = w;
             a.desktop.height = h;
             a.desktop.sizeGiven = true;
             return std::string();
         }},
        {"--screenshot", "FILE", "write the frame at --at seconds of game time as a PNG, then quit",
         [](Args& a, const std::string& v) {
             if (v.empty()) return std::string("expects a file name");
             a.desktop.screenshot = v;
             return std::string();
         }},
        {"--at", "SECONDS", "game time of the screenshot (or the end of an offscreen run)",
         [](Args& a, const std::string& v) {
             double t = 0;
             if (!ToDouble(v, t) || t < 0 || t > 86400) return "expects seconds from 0 to 86400, got '" + v + "'";
             a.desktop.at = t;
             return std::string();
         }},
        {"--prefs", "DIR", "folder of the preference file and the log (default: the per-user data folder)",
         [](Args& a, const std::string& v) {
             if (v.empty()) return std::string("expects a folder");
             a.desktop.prefsDir = v;
             return std::string();
         }},
        {"--harbour", "ADDR", "play for a harbour's leaderboards (e.g. http://127.0.0.1:8080; kept as the setting "
                              "HarbourHost; 'none' forgets it)",
         [](Args& a, const std::string& v) {
             // rfind with position 0 can match only at the very start, so this is a prefix test.
             // An empty value fails it as well; 'none' is the way to clear the setting.
             if (v != "none" && v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                 return "expects an http:// or https:// address or 'none', got '" + v + "'";
             // 'none' is stored as an empty string, which main reads back as no harbour at all.
             a.desktop.storeSettings.emplace_back("HarbourHost", v == "none" ? "" : v);
             return std::string();
         }},
        {"--assets", "DIR", "folder of the baked pictures and sounds (default: $BROADSIDE_ASSETS, else beside the program)",
         [](Args& a, const std::string& v) {
             if (v.empty()) return std::string("expects a folder");
             a.desktop.assetsDir = v;
             return std::string();
         }},
        {"--seed", "N", "seed of the run's random source",
         [](Args& a, const std::string& v) {
             uint64_t s = 0;
             if (!platform::ParseWhole(v, s)) return "expects a whole number 0 or above, got '" + v + "'";
             a.desktop.seed = s;
             return std::string();
         }},
        {"--quit-after", "SECONDS", "window: leave after this much wall time (measurements)",
         [](Args& a, const std::string& v) {
             double t = 0;
             if (!ToDouble(v, t) || t < 0 || t > 86400) return "expects seconds from 0 to 86400, got '" + v + "'";
             a.desktop.quitAfter = t;
             return std::string();
         }},
        {"--frame-jitter", "MS", "window: move each frame up to MS milliseconds early or late (cadence measurements)",
         [](Args& a, const std::string& v) {
             double t = 0;
             if (!ToDouble(v, t) || t < 0 || t > 8) return "expects milliseconds from 0 to 8, got '" + v + "'";
             a.desktop.frameJitterMs = t;
             return std::string();
         }},
        {"--no-vsync", "", "window: pace frames by sleeping only",
         [](Args& a, const std::string&) { a.desktop.vsync = false; return std::string(); }},
        {"--events", "FILE", "tests: window events to hand the run at given frames (keys, pads, focus, close)",
         [](Args& a, const std::string& v) {
             if (v.empty()) return std::string("expects a file name");
             a.desktop.eventsPath = v;
             return std::string();
         }},
        {"--silent", "", "do not open the sound card",
         [](Args& a, const std::string&) { a.desktop.silent = true; return std::string(); }},
    };
    // The game's own options join the same table. Each lambda holds a reference to its entry, so
    // the list behind GameOptions() must live as long as this one. The wrapper narrows Args to its
    // game part, which is all these options can change.
    for (const boot::GameOption& g : boot::GameOptions())
        list.push_back({g.name, g.value, g.help, [&g](Args& a, const std::string& v) { return g.apply(a.game, v); }});
    return list;
    }();
    return options;
}

void PrintHelp() {
    std::printf("usage: broadside [options]   (-h is --help)\n");
    for (const Option& o : Options()) {
        // Copied into a string because printf needs a terminating zero, which a string_view does
        // not promise.
        std::string left(o.name);
        if (!o.value.empty()) left.append(" ").append(o.value);
        // Names are padded to 22 columns: "--size WxH" has 10 characters and gets 12 blanks. A
        // longer name is not cut, it pushes its help text to the right.
        std::printf("  %-22s %s\n", left.c_str(), std::string(o.help).c_str());
    }
}

// The OPTIONS section of the man page, from the same table (the build writes
// the man page with it: app/install/ManPage.cmake).
void PrintManOptions() {
    // Escapes text for roff one character at a time, so the backslashes it adds are not escaped
    // again: "--no-vsync" becomes "\-\-no\-vsync".
    auto roff = [](std::string_view text) {
        std::string out;
        for (char c : text) {
            if (c == '\\') out += "\\e";
            else if (c == '-') out += "\\-";
            else out += c;
        }
        // A line that starts with a dot or an apostrophe would be read as a roff request. The
        // zero-width \& in front makes it plain text.
        if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
        return out;
    };
    // Written by hand because it shows two spellings, and -h has no row in the table. The loop
    // skips --help for that reason.
    std::printf(".TP\n.BR \\-h \", \" \\-\\-help\nList every option.\n");
    for (const Option& o : Options()) {
        if (o.name == "--help") continue;
        // .BI sets its arguments alternately bold and italic and joins them without a gap, so the
        // blank before the value sits inside the quotes.
        if (o.value.empty())
            std::printf(".TP\n.B %s\n", roff(o.name).c_str());
        else
            std::printf(".TP\n.BI %s \" %s\"\n", roff(o.name).c_str(), roff(o.value).c_str());
        std::string help = roff(o.help);
        // toupper is defined only for unsigned char values and EOF, hence the cast before the
        // call.
        if (!help.empty()) help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
        // The full stop is added here, so help texts in the table go without one.
        std::printf("%s.\n", help.c_str());
    }
}

// Returns "" or the one-line reason the command line is wrong.
std::string Parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--screenshot=a=b.png" gives the value "a=b.png". The
        // value is copied out before arg is cut short.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            inlineValue = true;
        }
        if (arg == "-h") arg = "--help";   // as the tools take it
        const Option* option = nullptr;
        // The search runs to the end, so if two entries shared a name the later one would win.
        for (const Option& o : Options())
            if (o.name == arg) option = &o;
        if (!option) return "unknown option '" + arg + "' (see --help)";
        if (option->value.empty()) {
            // Tests inlineValue and not the value's length, so "--silent=" is refused just like
            // "--silent=1".
            if (inlineValue) return arg + " takes no value";
        } else if (!inlineValue) {
            if (i + 1 >= argc) return arg + " needs " + std::string(option->value);
            // The next argument is taken whatever it looks like, even with leading dashes, and
            // stepping i keeps the loop from reading it again as an option.
            value = argv[++i];
        }
        // Reasons in the table are worded to follow the option's name: "--balls expects a count
        // from 0 to 5000, got 'x'".
        if (std::string why = option->apply(args, value); !why.empty()) return arg + " " + why;
    }
    // Checks between options wait until the loop is done, so their order on the command line does
    // not matter.
    if (!args.desktop.screenshot.empty() && !args.desktop.at) return "--screenshot needs --at SECONDS";
    if (args.desktop.at && args.desktop.screenshot.empty() && !args.desktop.offscreen)
        return "--at needs --screenshot or --offscreen";
    if (!args.scene.empty()) {
        const boot::GameArgs& g = args.game;
        if (args.sandbox || !g.level.empty() || !g.inputPath.empty() || !g.recordPath.empty() || g.bot || g.hostPipe ||
            g.platform)
            return "--scene takes only the display options (--offscreen, --size, --shot, --screenshot, --at, --prefs, ...)";
        // Scenes store their popups' answers apart from the game's progress.
        if (args.desktop.prefsDir.empty()) args.desktop.prefsFolder = "broadside-scenes";
    }
    // Prepare sees only these three display settings, not the whole desktop configuration.
    // Screenshot and time are copied back afterwards, so its changes to them reach DesktopApp.
    boot::ShowSettings show{args.desktop.offscreen, args.desktop.screenshot, args.desktop.at};
    std::string why = boot::Prepare(args.game, show, args.sandbox);
    args.desktop.screenshot = show.screenshot;
    args.desktop.at = show.at;
    return why;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else, so that the time spent on parsing counts as part of the start.
    const auto startedAt = std::chrono::steady_clock::now();
    // Recognised only as the sole argument. It is not in the table, so neither the help nor the
    // man page lists it.
    if (argc == 2 && std::string_view(argv[1]) == "--man-options") {
        PrintManOptions();
        return 0;
    }
    Args args;
    args.desktop.startedAt = startedAt;
    if (std::string why = Parse(argc, argv, args); !why.empty()) {
        std::fprintf(stderr, "broadside: %s\n", platform::Printable(why, 1000).c_str());
        return 2;
    }
    // Reached only when the whole line parsed, so a mistake elsewhere is reported instead of the
    // help.
    if (args.help) {
        PrintHelp();
        return 0;
    }
    if (args.scene == "list") {
        sceneboot::PrintList();
        return 0;
    }

    // With a harbour set, levels are played on the clock its replays use.
    if (args.scene.empty() && !args.sandbox) args.desktop.fixedStepSetting = "HarbourHost";
    // All changes to args.desktop come before this line. app is declared ahead of the scene run
    // and the game, which use it, and is therefore destroyed after them.
    platform::desktop::DesktopApp app(args.desktop);
    if (!app.Init()) return app.failureCode();
    if (args.sandbox) {
        sandbox::Build(app.engine(), args.sandboxOptions);
        return app.Run();
    }
    if (!args.scene.empty()) {
        sceneboot::SceneRun run(app, args.scene, args.game.shots);
        if (std::string why; !run.Start(why)) {
            std::fprintf(stderr, "broadside: %s\n", platform::Printable(why, 1000).c_str());
            return 2;
        }
        return app.Run();
    }
    // With the setting "HarbourHost" (a harbour's address, e.g.
    // http://127.0.0.1:8080) the host's cloud copy is also the harbour's.
    boot::GameBoot game(app, args.game,
                        [&app](platform::Engine& engine, std::unique_ptr<platform::HostActivity> inner)
                            -> std::unique_ptr<platform::HostActivity> {
                            // Read from the preferences and not from args, so an address kept from
                            // an earlier run works without the option.
                            const std::string harbour = engine.prefs().GetString("HarbourHost");
                            if (harbour.empty()) return inner;
                            // The client gets a way to post tasks to the engine. It holds the
                            // engine by reference, so the engine must outlive it.
                            auto http = std::make_unique<platform::desktop::CurlHttpClient>(
                                [&engine](std::function<void()> task) { engine.Post(std::move(task)); });
                            return std::make_unique<HarbourHost>(engine, std::move(inner), std::move(http), harbour,
                                                                 app.fixedStep());
                        });
    if (std::string why; !game.Start(why)) {
        std::fprintf(stderr, "broadside: %s\n", platform::Printable(why, 1000).c_str());
        return 2;
    }
    // The run finishes first; Finish then receives its result and decides the exit code.
    return game.Finish(app.Run());
}
