/*
 * Reads the text of a setup file into a Setup and gives up at the first line that does not fit.
 * ParseSetup hands ForEachLine one callback, which picks a branch by the first word, checks the
 * remaining words and appends one entry to the matching list. Power lines look up the chain
 * entries collected so far, so the order of lines matters there. Simulator::Stage later applies
 * the lists and leans on these checks: it tests what depends on the level, but not signs, colours
 * or list lengths again.
 */
#include "play/SimFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Numbers.h"
#include "foundation/InputFile.h"

namespace sim {

namespace {

using touchlog::ForEachLine;
using touchlog::Quoted;
using touchlog::Where;

// The error texts below write this bound out as "0 ... 7" and must change with it.
constexpr int kMaxColour = 7;

bool ToInt(std::string_view s, int& out) { return platform::ParseWhole(s, out); }
// The finite test matters because NaN compares false with everything: a check such as `wp < 0`
// would let it through.
bool ToFloat(std::string_view s, float& out) { return platform::ParseWhole(s, out) && std::isfinite(out); }
bool ToDouble(std::string_view s, double& out) { return platform::ParseWhole(s, out) && std::isfinite(out); }

bool ColourOk(int c) { return c >= 0 && c <= kMaxColour; }

// The fields a setup may set, with the values the game can play with.
struct FieldRange {
    // Matched exactly against the second word of a "set" line. Both bounds are inclusive, and
    // `whole` also forbids a fraction.
    const char* name;
    double lo, hi;
    bool whole;
};
// Each name needs a branch in Simulator::Stage, otherwise the line is accepted and changes
// nothing. The upper bounds of the whole fields fit an int, to which Stage casts them. The "cannot
// be set" message repeats the names.
const FieldRange kFields[] = {
    {"levelMaxSpeed", 0, 50, false},   {"levelMinSpeed", 0, 50, false},    {"stopScore", 0, 9999999, false},
    {"levelPoints", 0, 9999999, true}, {"chainBonus", 0, 1000000, true},   {"numBallColors", 1, 8, true},
    {"repeatOdds", 1, 1000000, true},  {"maxBallCount", 0, 10000, true},
};

// A range bound for an error message: whole bounds without a fraction.
std::string NumberText(double v) {
    char buf[48];
    // "%g" keeps six significant digits and would print 9999999 as 1e+07, so whole values take the
    // first form. The 1e15 limit keeps that text well inside the buffer.
    if (v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
const char* const kPowers[] = {"BackwardsBall", "BoomBall", "SlowDownBall"};

}  // namespace

// --- Setup

bool ParseSetup(std::string_view text, std::string_view source, Setup& out, std::string& error) {
    out = Setup{};
    return ForEachLine(text, [&](int line, const std::vector<std::string_view>& w) {
        const std::string at = Where(source, line);
        if (w[0] == "chain") {
            StagedChain c;
            // The length is tested first, so w[1] is not read on a bare "chain" line.
            if (w.size() < 2 || !ToInt(w[1], c.index) || c.index < 0) {
                error = at + "expected 'chain INDEX [COLOUR WAYPOINT]...'";
                return false;
            }
            // "chain 0 3 120 5" has five words, and 5 - 2 = 3 is odd, so colour 5 lacks its
            // waypoint. "chain 0" alone passes and stages a chain without balls.
            if ((w.size() - 2) % 2 != 0) {
                error = at + "chain " + std::to_string(c.index) + ": the last ball has a colour but no waypoint";
                return false;
            }
            for (size_t i = 2; i + 1 < w.size(); i += 2) {
                int colour = -1;
                float wp = 0;
                if (!ToInt(w[i], colour) || !ColourOk(colour)) {
                    error = at + "ball colour " + Quoted(w[i]) + " is not 0 ... 7";
                    return false;
                }
                if (!ToFloat(w[i + 1], wp) || wp < 0) {
                    error = at + "waypoint " + Quoted(w[i + 1]) + " is not a number 0 or above";
                    return false;
                }
                // Waypoints may stay equal or fall from front to back. "3 120 5 90" passes, while
                // "3 90 5 120" stops at 120.
                if (!c.balls.empty() && wp > c.balls.back().second) {
                    error = at + "waypoint " + Quoted(w[i + 1]) +
                            " is ahead of the ball before it: list the balls front first";
                    return false;
                }
                c.balls.emplace_back(colour, wp);
            }
            for (const auto& other : out.chains) {
                if (other.index == c.index) {
                    error = at + "chain " + std::to_string(c.index) + " staged twice";
                    return false;
                }
            }
            out.chains.push_back(std::move(c));
        } else if (w[0] == "power") {
            StagedPower p;
            // A negative chain number needs no test of its own: no staged chain has one, so the
            // lookup below refuses it.
            if (w.size() != 4 || !ToInt(w[1], p.chain) || !ToInt(w[2], p.ball)) {
                error = at + "expected 'power CHAIN BALL KIND'";
                return false;
            }
            bool known = false;
            for (const char* k : kPowers) known = known || w[3] == k;
            if (!known) {
                error = at + "power-up " + Quoted(w[3]) + " is none of BackwardsBall, BoomBall, SlowDownBall";
                return false;
            }
            p.kind = std::string(w[3]);
            // Points into out.chains, which this branch does not grow, so the pointer stays valid.
            // Duplicate chains were refused earlier, so at most one entry matches.
            const StagedChain* chain = nullptr;
            for (const auto& c : out.chains)
                if (c.index == p.chain) chain = &c;
            if (!chain) {
                error = at + "power-up on chain " + std::to_string(p.chain) + ", which no earlier chain line stages";
                return false;
            }
            // With two staged balls the valid numbers are 0 and 1.
            if (p.ball < 0 || p.ball >= static_cast<int>(chain->balls.size())) {
                error = at + "chain " + std::to_string(p.chain) + " has no staged ball " + std::to_string(p.ball);
                return false;
            }
            out.powers.push_back(std::move(p));
        } else if (w[0] == "cannon") {
            StagedCannon c;
            // Three words guarantee at least one colour, which Stage needs because it takes
            // colours.front() without a test.
            if (w.size() < 3 || !ToInt(w[1], c.index) || c.index < 0) {
                error = at + "expected 'cannon INDEX COLOUR [COLOUR]...'";
                return false;
            }
            for (size_t i = 2; i < w.size(); ++i) {
                int colour = -1;
                if (!ToInt(w[i], colour) || !ColourOk(colour)) {
                    error = at + "cannon colour " + Quoted(w[i]) + " is not 0 ... 7";
                    return false;
                }
                c.colours.push_back(colour);
            }
            for (const auto& other : out.cannons) {
                if (other.index == c.index) {
                    error = at + "cannon " + std::to_string(c.index) + " staged twice";
                    return false;
                }
            }
            out.cannons.push_back(std::move(c));
        } else if (w[0] == "set") {
            StagedField f;
            if (w.size() != 3) {
                error = at + "expected 'set FIELD VALUE'";
                return false;
            }
            const FieldRange* field = nullptr;
            for (const FieldRange& k : kFields)
                if (w[1] == k.name) field = &k;
            if (!field) {
                error = at + "field " + Quoted(w[1]) +
                        " cannot be set (levelMaxSpeed, levelMinSpeed, stopScore, levelPoints, chainBonus, "
                        "numBallColors, repeatOdds, maxBallCount)";
                return false;
            }
            f.name = std::string(w[1]);
            if (!ToDouble(w[2], f.value)) {
                error = at + "value " + Quoted(w[2]) + " of " + f.name + " is not a number";
                return false;
            }
            if (f.value < field->lo || f.value > field->hi || (field->whole && f.value != std::floor(f.value))) {
                error = at + "value " + Quoted(w[2]) + " of " + f.name + " is not " +
                        (field->whole ? "a whole number " : "a number ") + "from " + NumberText(field->lo) + " to " +
                        NumberText(field->hi);
                return false;
            }
            // A field may be set more than once. Stage applies the entries in file order, so the
            // last one wins.
            out.fields.push_back(std::move(f));
        } else {
            error = at + "unknown line " + Quoted(w[0]) + " (chain, power, cannon or set)";
            return false;
        }
        return true;
    });
}

}  // namespace sim
