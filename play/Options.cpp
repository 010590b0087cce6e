/*
 * Turns the argument list into an Options in one pass from left to right, then checks the
 * combinations that no single argument can show. Each argument is split into a name and an
 * optional inline value, compared with the names seen so far and sent to its branch, which may
 * consume the next argument. The first mistake stops the work with one line in `error`, and `out`
 * may by then be half filled, so it counts only after a true result. Checks that involve two
 * options wait until the pass is over, which lets the options come in either order.
 */
#include "play/Options.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "gameplay/Levels.h"
#include "platform/Numbers.h"

namespace sim {

namespace {

// Game time beyond which a run is clearly a mistake (a day of play).
constexpr double kMaxSeconds = 86400;
// The --fps error message spells both frame-rate bounds out as text, so a change here needs the
// same change there.
constexpr double kMaxFps = 1000;

// The lowest frame rate a run can load a level at in reasonable time.
constexpr double kMinFps = 1;

// The lower bound is minus max(), because min() of a floating type is its smallest positive value,
// not its most negative. Narrower limits are left to the caller.
bool ParseReal(std::string_view s, double& out) {
    return platform::ParseWholeIn(s, out, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

}  // namespace

const char* Usage() {
    return "usage: broadside-sim --level NAME [--seed N] [--fps F] [--seconds S]\n"
           "                     [--bot | --human | --input FILE] [--record FILE] [--setup FILE] [--trace]\n"
           "                     [--view-stats] [--calm]\n"
           "       broadside-sim --level NAME --star-points\n"
           "\n"
           "Plays one level headless on the fixed-step clock and prints one JSON line\n"
           "with the outcome (and, with --trace, one JSON line per level tick before it).\n"
           "  --level NAME     stage and level, e.g. 4-2\n"
           "  --seed N         the run's random seed (default 1)\n"
           "  --fps F          virtual frames per second (default 60)\n"
           "  --seconds S      stop after S seconds of game time (default: until won or lost)\n"
           "  --bot            let the built-in player aim, fire and switch cannons\n"
           "  --human          the built-in player with a person's reaction time, aim and look-ahead\n"
           "  --input FILE     replay touches, one per line: FRAME down|drag|up X Y (design units)\n"
           "  --record FILE    write the run's touches in the same format\n"
           "  --setup FILE     stage chains and cannons after loading (see tools/sim/README.md)\n"
           "  --trace          one JSON object per level tick\n"
           "  --view-stats     add how much of the chain the cannons see to the final line\n"
           "  --calm           play the level as a calm try (its chains at 3/4 speed)\n"
           "  --cannons TEXT   the map's cannon entries replaced by TEXT (\"x,y,rotation,index|...\")\n"
           "  --star-points    play the level with the human player, seeds 1 ... 20, and print\n"
           "                   its row of the star table (content/LevelStarTable.h)\n"
           "Exit status: 0 after a run, 2 for bad arguments or files.\n";
}

// `out` is reset first, so nothing from an earlier call survives in a reused Options.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    out = Options{};
    std::vector<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first '=': "--cannons=a=b" gives the name "--cannons" and the value "a=b".
        // The value has to be copied before the name is cut. "-h=1" lacks the double dash, stays
        // whole and ends as an unknown option.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A new flag must be listed here as well as in the branches below. If it is missing, its
        // plain form leaves `v` empty and is refused at the end of the loop for lacking a value.
        const bool isFlag =
            name == "--bot" || name == "--human" || name == "--trace" || name == "--view-stats" || name == "--star-points" || name == "--calm" || name == "--help" || name == "-h";
        if (isFlag && inlineValue) {
            error = name + " takes no value";
            return false;
        }
        // Names are compared after the split, so "--seed=1 --seed 2" counts as a repeat.
        for (const auto& s : seen) {
            if (s == name) {
                error = name + " given twice";
                return false;
            }
        }
        seen.push_back(name);

        // Advancing `i` keeps the loop from reading the consumed value as an option. A leading
        // dash does not matter here, so "--seconds -5" gets as far as the range check and is
        // reported there.
        auto value = [&](std::string& v) -> bool {
            if (inlineValue) {
                v = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };

        std::string v;
        if (name == "--help" || name == "-h") {
            out.help = true;
        } else if (name == "--bot") {
            out.bot = true;
        } else if (name == "--human") {
            // Sets `bot` too, so a test of `bot` covers both players. Code that treats them
            // differently has to look at `human` first.
            out.bot = true;
            out.human = true;
        } else if (name == "--trace") {
            out.trace = true;
        } else if (name == "--view-stats") {
            out.viewStats = true;
        } else if (name == "--cannons") {
            if (!value(v)) return false;
            out.cannons = v;
        } else if (name == "--calm") {
            out.calm = true;
        } else if (name == "--star-points") {
            out.starPoints = true;
        } else if (name == "--level") {
            if (!value(v)) return false;
            if (!Levels::FindLevel(v)) {
                error = "--level: no level named '" + v + "' (names run from 1-1 to 15-7)";
                return false;
            }
            out.level = v;
        } else if (name == "--seed") {
            if (!value(v)) return false;
            if (!platform::ParseWhole(v, out.seed)) {
                error = "--seed: expected a whole number 0 or above, got '" + v + "'";
                return false;
            }
        } else if (name == "--fps") {
            if (!value(v)) return false;
            if (!platform::ParseWholeIn(v, out.fps, kMinFps, kMaxFps)) {
                error = "--fps: expected a number from 1 to 1000, got '" + v + "'";
                return false;
            }
        } else if (name == "--seconds") {
            if (!value(v)) return false;
            double s = 0;
            if (!ParseReal(v, s) || s < 0 || s > kMaxSeconds) {
                error = "--seconds: expected a number from 0 to 86400, got '" + v + "'";
                return false;
            }
            // Zero is a valid limit, which is why the field is optional: 0 means no frames at all,
            // an unset value means the default limit.
            out.seconds = s;
        } else if (name == "--input") {
            if (!value(v)) return false;
            out.inputPath = v;
        } else if (name == "--record") {
            if (!value(v)) return false;
            out.recordPath = v;
        } else if (name == "--setup") {
            if (!value(v)) return false;
            out.setupPath = v;
        } else {
            // Quotes the whole argument as typed, including any "=value". `i` still points at it
            // because this branch never calls value().
            error = "unknown option '" + args[i] + "' (see --help)";
            return false;
        }
        // Catches forms such as "--input=". An empty path would otherwise look the same as an
        // option that was not given.
        if (!isFlag && v.empty() && name != "--help") {
            error = name + " needs a non-empty value";
            return false;
        }
    }
    // Help needs no level, so it skips the checks below. Mistakes found inside the loop still win:
    // "--help --bogus" fails.
    if (out.help) return true;

    if (out.level.empty()) {
        error = "missing --level NAME (for example --level 4-2)";
        return false;
    }
    if (out.bot && !out.inputPath.empty()) {
        error = std::string(out.human ? "--human" : "--bot") +
                " and --input cannot be combined: the touches come from one of them";
        return false;
    }
    // Both paths are empty when neither option is given, and two empty strings compare equal,
    // hence the first test.
    if (!out.recordPath.empty() && out.recordPath == out.inputPath) {
        error = "--record would overwrite the --input file '" + out.inputPath + "'";
        return false;
    }
    return true;
}

}  // namespace sim
