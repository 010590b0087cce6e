#pragma once
// --- Staged situations
// The simulator's --setup files, in the line form of its other input files
// (play/InputFile.h: blank lines and everything after '#' are
// ignored; a malformed file is rejected as a whole with one line naming the
// file, the line number and the problem). The touch logs of --input and
// --record are play/TouchLog.h, shared with the game.
//
// Setup:
//   chain INDEX [COLOUR WAYPOINT]...   replace that chain's balls, front first
//   power CHAIN BALL KIND              put a marker on a staged ball
//                                      (KIND: BackwardsBall, BoomBall, SlowDownBall)
//   cannon INDEX COLOUR [COLOUR]...    load the cannon with the first colour,
//                                      its next reloads with the others in turn
//   set FIELD VALUE                    levelMaxSpeed, levelMinSpeed, stopScore,
//                                      levelPoints, chainBonus, numBallColors,
//                                      repeatOdds, maxBallCount
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

struct StagedChain {
    int index = 0;
    std::vector<std::pair<int, float>> balls;   // colour, waypoint; front first
};

struct StagedPower {
    int chain = 0;
    int ball = 0;           // index in the chain's staged balls, 0 = front
    std::string kind;
};

struct StagedCannon {
    int index = 0;
    std::vector<int> colours;   // the loaded ball, then the following reloads
};

struct StagedField {
    std::string name;
    double value = 0;
};

struct Setup {
    std::vector<StagedChain> chains;
    std::vector<StagedPower> powers;
    std::vector<StagedCannon> cannons;
    std::vector<StagedField> fields;
    bool empty() const { return chains.empty() && powers.empty() && cannons.empty() && fields.empty(); }
};

// Checks the file's own consistency (colours 0 ... 7, balls front first,
// known fields and kinds, a power line after its chain line). Chain and cannon
// indices and waypoints are checked against the level when it is applied.
bool ParseSetup(std::string_view text, std::string_view source, Setup& out, std::string& error);

}  // namespace sim
