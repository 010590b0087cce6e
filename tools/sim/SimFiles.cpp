/*
 * Turns touch-log and setup texts into event and staging structures, and touch events back into
 * log lines. Both parsers hand a lambda to ForEachLine, which drops comments, splits each line
 * into words and stops at the first line the lambda rejects; by then the lambda has put the
 * source, line number and problem into error. An entry is appended only after its line has passed
 * every check, and later lines are checked against the entries already there. ReadFile fetches a
 * file's contents under the same convention of a bool result plus an error text.
 */
#include "tools/sim/SimFiles.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Files.h"
#include "platform/Numbers.h"

namespace sim {

namespace {

constexpr int kMaxColour = 7;

// The line without its comment, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
    // The cut comes before the split, so a '#' inside a word ends the line there: "120 down 4#12
    // 300" yields 120, down and 4. The words are views into the caller's text, which must outlive
    // them.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line with i equal to it, so no empty word
        // is added. Callers may rely on every word having at least one character.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ToLong(std::string_view s, long& out) { return platform::ParseWhole(s, out); }
bool ToInt(std::string_view s, int& out) { return platform::ParseWhole(s, out); }
// The finite test matters to the range checks further down: a NaN compares false with everything,
// so a test such as wp < 0 would let it through.
bool ToFloat(std::string_view s, float& out) { return platform::ParseWhole(s, out) && std::isfinite(out); }
bool ToDouble(std::string_view s, double& out) { return platform::ParseWhole(s, out) && std::isfinite(out); }

// Calls fn(lineNumber, words) for every line that has words; stops at the
// first false.
template <class Fn>
bool ForEachLine(std::string_view text, Fn&& fn) {
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // Counted before blank lines are filtered out, so reported numbers match the lines of the
        // file as an editor shows them.
        ++number;
        const auto words = Words(text.substr(pos, end - pos));
        if (!words.empty() && !fn(number, words)) return false;
        if (end == text.size()) break;
        pos = end + 1;
    }
    return true;
}

std::string Where(std::string_view source, int line) {
    return platform::Printable(source) + ":" + std::to_string(line) + ": ";
}

// Outside text in an error: control bytes as '?', cut at 80 bytes.
std::string Quoted(std::string_view s) { return "'" + platform::Printable(s, 80) + "'"; }

bool ColourOk(int c) { return c >= 0 && c <= kMaxColour; }

// The fields a setup may set, with the values the game can play with.
struct FieldRange {
    const char* name;
    // Both bounds are allowed values.
    double lo, hi;
    bool whole;
};
const FieldRange kFields[] = {
    {"levelMaxSpeed", 0, 50, false},   {"levelMinSpeed", 0, 50, false},    {"stopScore", 0, 9999999, false},
    {"levelPoints", 0, 9999999, true}, {"chainBonus", 0, 1000000, true},   {"numBallColors", 1, 8, true},
    {"repeatOdds", 1, 1000000, true},  {"maxBallCount", 0, 10000, true},
};

// A range bound for an error message: whole bounds without a fraction.
std::string NumberText(double v) {
    char buf[48];
    // Whole bounds avoid %g because it keeps six significant digits: 9999999 would come out as
    // 1e+07 instead of 9999999.
    if (v == std::floor(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
// ParseSetup accepts exactly these spellings, case included. Its error message lists them again by
// hand, so a new kind has to be added in both places.
const char* const kPowers[] = {"BackwardsBall", "BoomBall", "SlowDownBall"};

}  // namespace

// --- Touch logs

const char* TouchKindName(TouchKind kind) {
    switch (kind) {
        case TouchKind::Down: return "down";
        case TouchKind::Drag: return "drag";
        case TouchKind::Up: return "up";
    }
    // Reached only for a value that is none of the enumerators; the switch has no default.
    return "?";
}

bool ParseTouchLog(std::string_view text, std::string_view source, std::vector<TouchEvent>& out, std::string& error) {
    // When a line is rejected, out still holds the events of the lines before it, so callers must
    // go by the result and not by what is in out.
    out.clear();
    long lastFrame = 0;
    return ForEachLine(text, [&](int line, const std::vector<std::string_view>& w) {
        if (w.size() != 4) {
            error = Where(source, line) + "expected 'FRAME down|drag|up X Y', got " + std::to_string(w.size()) + " fields";
            return false;
        }
        TouchEvent e;
        if (!ToLong(w[0], e.frame) || e.frame < 0) {
            error = Where(source, line) + "frame " + Quoted(w[0]) + " is not a whole number 0 or above";
            return false;
        }
        // Equal frames pass, so several touches can share one frame: 120 followed by 120 is
        // accepted, 120 followed by 119 is not.
        if (e.frame < lastFrame) {
            error = Where(source, line) + "frame " + std::to_string(e.frame) + " comes before frame " +
                    std::to_string(lastFrame) + " of an earlier line";
            return false;
        }
        if (w[1] == "down") e.kind = TouchKind::Down;
        else if (w[1] == "drag") e.kind = TouchKind::Drag;
        else if (w[1] == "up") e.kind = TouchKind::Up;
        else {
            error = Where(source, line) + "touch " + Quoted(w[1]) + " is none of down, drag, up";
            return false;
        }
        // Both coordinates share one message, which quotes them together whichever of them failed.
        if (!ToFloat(w[2], e.x) || !ToFloat(w[3], e.y)) {
            error = Where(source, line) + "position " + Quoted(std::string(w[2]) + " " + std::string(w[3])) +
                    " is not two numbers";
            return false;
        }
        lastFrame = e.frame;
        out.push_back(e);
        return true;
    });
}

std::string FormatTouch(const TouchEvent& e) {
    char number[48];
    std::string line = std::to_string(e.frame);
    line += ' ';
    line += TouchKindName(e.kind);
    line += ' ';
    // Only the part of the buffer that FormatNumber reports is appended, so the buffer needs no
    // terminator and can be reused for y without clearing.
    line.append(number, platform::FormatNumber(number, number + sizeof number, e.x));
    line += ' ';
    line.append(number, platform::FormatNumber(number, number + sizeof number, e.y));
    line += '\n';
    return line;
}

// --- Setup

bool ParseSetup(std::string_view text, std::string_view source, Setup& out, std::string& error) {
    // Starting from an empty Setup matters beyond tidiness: the duplicate and power checks below
    // search out itself, so leftovers would be taken for earlier lines of this file.
    out = Setup{};
    return ForEachLine(text, [&](int line, const std::vector<std::string_view>& w) {
        const std::string at = Where(source, line);
        if (w[0] == "chain") {
            StagedChain c;
            // The size test must come first, as it guards w[1]. An index alone is valid: "chain 0"
            // stages a chain without balls.
            if (w.size() < 2 || !ToInt(w[1], c.index) || c.index < 0) {
                error = at + "expected 'chain INDEX [COLOUR WAYPOINT]...'";
                return false;
            }
            // After the keyword and the index, words must come in pairs. "chain 0 3 120.5 2" has
            // five words, which leaves three, so the final 2 has no waypoint.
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
                // Front first means waypoints may not rise along the line. After a ball at 200,
                // one at 164 or again at 200 is accepted, while 240 is rejected.
                if (!c.balls.empty() && wp > c.balls.back().second) {
                    error = at + "waypoint " + Quoted(w[i + 1]) +
                            " is ahead of the ball before it: list the balls front first";
                    return false;
                }
                c.balls.emplace_back(colour, wp);
            }
            for (const auto& other : out.chains) {
                // Keeping indices unique is what lets a power line find its chain by index without
                // ambiguity.
                if (other.index == c.index) {
                    error = at + "chain " + std::to_string(c.index) + " staged twice";
                    return false;
                }
            }
            out.chains.push_back(std::move(c));
        } else if (w[0] == "power") {
            StagedPower p;
            if (w.size() != 4 || !ToInt(w[1], p.chain) || !ToInt(w[2], p.ball)) {
                error = at + "expected 'power CHAIN BALL KIND'";
                return false;
            }
            bool known = false;
            // w[3] is a string_view, so this compares characters and not pointers.
            for (const char* k : kPowers) known = known || w[3] == k;
            if (!known) {
                error = at + "power-up " + Quoted(w[3]) + " is none of BackwardsBall, BoomBall, SlowDownBall";
                return false;
            }
            p.kind = std::string(w[3]);
            const StagedChain* chain = nullptr;
            // The pointer goes into out.chains, which is not changed again before this branch
            // ends, so it stays valid for the ball check below.
            for (const auto& c : out.chains)
                if (c.index == p.chain) chain = &c;
            if (!chain) {
                error = at + "power-up on chain " + std::to_string(p.chain) + ", which no earlier chain line stages";
                return false;
            }
            // BALL counts from 0 at the front: with three staged balls, 0 to 2 are accepted. A
            // chain staged without balls accepts none.
            if (p.ball < 0 || p.ball >= static_cast<int>(chain->balls.size())) {
                error = at + "chain " + std::to_string(p.chain) + " has no staged ball " + std::to_string(p.ball);
                return false;
            }
            out.powers.push_back(std::move(p));
        } else if (w[0] == "cannon") {
            StagedCannon c;
            // Unlike a chain, a cannon needs at least one colour, hence three words as the
            // minimum.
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
                // One line has to carry the cannon's whole colour list, because a second line for
                // the same index is rejected and not appended to the first.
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
            // The table decides which names are accepted and also gives the limits used below. The
            // list in the error message is separate text and must be kept in step with it.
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
            // Bounds are inclusive, and whole fields also refuse fractions. For numBallColors, 8
            // passes, 9 is out of range, and 2.5 lies in range but differs from its floor of 2.
            if (f.value < field->lo || f.value > field->hi || (field->whole && f.value != std::floor(f.value))) {
                error = at + "value " + Quoted(w[2]) + " of " + f.name + " is not " +
                        (field->whole ? "a whole number " : "a number ") + "from " + NumberText(field->lo) + " to " +
                        NumberText(field->hi);
                return false;
            }
            // Entries keep the order of the file, and a field set on two lines gives two entries.
            out.fields.push_back(std::move(f));
        } else {
            error = at + "unknown line " + Quoted(w[0]) + " (chain, power, cannon or set)";
            return false;
        }
        return true;
    });
}

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    std::string why;
    // Missing has fixed wording of its own, while Failed leaves the switch so that the message can
    // carry the reason from why. On success error is left untouched.
    switch (platform::ReadRegularFile(path, kMaxFileBytes, out, why)) {
    case platform::FileRead::Ok: return true;
    case platform::FileRead::Missing: error = "cannot read '" + platform::Printable(path) + "': no such file"; return false;
    case platform::FileRead::Failed: break;
    }
    error = "cannot read '" + platform::Printable(path) + "': " + why;
    return false;
}

}  // namespace sim
