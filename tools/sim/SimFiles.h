#pragma once
// --- The simulator's input files
// Touch logs (--input, --record) and staged situations (--setup). Both are
// line-based texts; blank lines and everything after '#' are ignored. A
// malformed file is rejected as a whole with one line naming the file, the
// line number and the problem.
//
// Touch log, one touch per line, frames in non-decreasing order:
//   FRAME down|drag|up X Y          e.g. "120 down 412.5 300"
// FRAME is the 0-based frame in which the touch is handled; X and Y are
// design coordinates (800 x 480, y down).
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
//
// Sections: touch logs / setup.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

// --- Touch logs

enum class TouchKind { Down, Drag, Up };

struct TouchEvent {
    long frame = 0;
    TouchKind kind = TouchKind::Down;
    float x = 0, y = 0;     // design coordinates
};

const char* TouchKindName(TouchKind kind);

// Parses a whole touch log. `source` names the file in errors.
bool ParseTouchLog(std::string_view text, std::string_view source, std::vector<TouchEvent>& out, std::string& error);
// One line of a touch log (with its newline), numbers written so that they
// read back exactly.
std::string FormatTouch(const TouchEvent& e);

// --- Setup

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

// Reads a whole file; false with a one-line error when it cannot be read.
// Only regular files of up to kMaxFileBytes are read: a FIFO, a device
// (/dev/zero) or a folder is refused before it is opened, a larger file is
// refused with its size named.
constexpr size_t kMaxFileBytes = 64u << 20;
bool ReadFile(const std::string& path, std::string& out, std::string& error);

}  // namespace sim
