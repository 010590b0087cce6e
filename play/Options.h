#pragma once
// --- The simulator's command line
// Parsed into plain values; every mistake becomes one line naming the option
// and what was wrong with it (the program prints it and exits with 2).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Options {
    // A level run.
    std::string level;                  // "4-2"
    uint64_t seed = 1;
    double fps = 60;                    // virtual frames per second of game time
    std::optional<double> seconds;      // stop after this much game time
    bool bot = false;
    bool human = false;                 // the bot plays with a person's limits (--human)
    std::string inputPath;              // touches to replay
    std::string recordPath;             // where to write the run's touches
    std::string setupPath;              // a staged situation
    bool trace = false;
    bool viewStats = false;             // add the in-play plain-view figures to the final line
    std::string cannons;                // --cannons TEXT: the map's cannon entries replaced (trying places)
    bool calm = false;                  // --calm: a calm try (flow/CalmSeas.h)
    bool starPoints = false;            // --star-points: measure the level's star points (StarTable.h)

    bool help = false;
};

// The usage text printed by --help.
const char* Usage();

// Reads argv[1..argc-1]. On a mistake returns false with `error` set to one
// line (without the program name). Level names are checked against the
// level table here, so a typo fails before anything runs.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace sim
