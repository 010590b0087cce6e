/*
 * Turns what clients send into checked values: JSON bodies, touch logs, '|' lists and site paths.
 * The JSON readers share one path: Parse checks size and shape, Str and Whole fetch single fields,
 * and then come the rules of the particular request. The first check that fails ends the reading
 * with false and, where the reader takes an error text, one line for the client. Outputs may be
 * partly filled by then, so callers should use them only after true. The functions keep no state
 * between calls.
 */
#include "harbour/Readers.h"

#include <nlohmann/json.hpp>

#include "gameplay/Levels.h"

namespace harbour {

using nlohmann::json;

namespace {

// The size is tested before parsing, so an oversized body costs no parsing work; a body of exactly
// limit bytes still passes.
bool Parse(std::string_view body, size_t limit, json& out, std::string& error) {
    if (body.size() > limit) {
        error = "body too large";
        return false;
    }
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, which the
    // next test catches.
    out = json::parse(body.begin(), body.end(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = "body is not a JSON object";
        return false;
    }
    return true;
}

// An absent optional field returns true and leaves out as it was, so the caller's initial value
// serves as the default. A field that is present with the wrong type fails even when optional.
bool Str(const json& j, const char* key, std::string& out, std::string& error, bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Reads an integer within lo ... hi, both included; hi must not be negative, since it is compared
// as unsigned. Absent optional fields behave as in Str. A number written as 3.0 is stored as
// floating point and refused.
bool Whole(const json& j, const char* key, long long lo, long long hi, long long& out, std::string& error,
           bool required = true) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    long long v = 0;
    // Must be tested first, because is_number_integer is also true for unsigned values. Comparing
    // with hi before the cast matters: 18446744073709551615 would otherwise turn into -1 and be
    // judged as a negative number.
    if (it->is_number_unsigned()) {
        const auto u = it->get<unsigned long long>();
        if (u > static_cast<unsigned long long>(hi)) {
            error = std::string("\"") + key + "\" out of range";
            return false;
        }
        v = static_cast<long long>(u);
    } else if (it->is_number_integer()) {
        v = it->get<long long>();
    } else {
        error = std::string("\"") + key + "\" must be a whole number";
        return false;
    }
    if (v < lo || v > hi) {
        error = std::string("\"") + key + "\" out of range";
        return false;
    }
    out = v;
    return true;
}

}  // namespace

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "/a%20b/c.js" -> "a b/c.js"; false for anything that could leave the site.
}  // namespace

// Decodes the whole target once and only then splits it, so "%2e%2e" is seen as ".." and "%2F"
// separates parts like a plain slash. out is written only on success.
bool ReadSitePath(const std::string& target, std::string& out) {
    std::string decoded;
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '%') {
            // Both hex digits must exist: "/a%4" has only one after the percent sign and is
            // refused.
            if (i + 2 >= target.size() || HexDigit(target[i + 1]) < 0 || HexDigit(target[i + 2]) < 0) return false;
            decoded += static_cast<char>(HexDigit(target[i + 1]) * 16 + HexDigit(target[i + 2]));
            i += 2;
        } else {
            decoded += target[i];
        }
    }
    if (decoded.empty() || decoded[0] != '/') return false;
    // A folder address means its index page: "/docs/" becomes "docs/index.html".
    if (decoded.back() == '/') decoded += "index.html";
    std::string rel;
    size_t start = 1;
    while (start <= decoded.size()) {
        size_t slash = decoded.find('/', start);
        if (slash == std::string::npos) slash = decoded.size();
        const std::string part = decoded.substr(start, slash - start);
        if (part == ".." || part == "." || part.find('\0') != std::string::npos || part.find('\\') != std::string::npos)
            return false;
        // Empty parts are dropped, so "/a//b" gives "a/b" and the result never starts with a
        // slash.
        if (!part.empty()) rel += (rel.empty() ? "" : "/") + part;
        start = slash + 1;
    }
    if (rel.empty()) return false;
    out = rel;
    return true;
}


// Works on bytes, so an accented letter in UTF-8 is refused. Spaces inside a name are allowed,
// even several in a row.
bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool ValidLevel(std::string_view level) { return level.size() <= 8 && Levels::FindLevel(level) != nullptr; }

bool ReadName(std::string_view body, std::string& name, std::string& error) {
    json j;
    if (!Parse(body, kMaxSmallBodyBytes, j, error) || !Str(j, "name", name, error)) return false;
    if (!ValidName(name)) {
        error = "a name is 1 to 20 letters, digits, spaces, '-', '_' or '.'";
        return false;
    }
    return true;
}

bool ReadStartRun(std::string_view body, std::string& level, std::string& error) {
    json j;
    if (!Parse(body, kMaxSmallBodyBytes, j, error) || !Str(j, "level", level, error)) return false;
    if (!ValidLevel(level)) {
        error = "no level of that name (names run from 1-1 to 15-7)";
        return false;
    }
    return true;
}

bool ReadSubmit(std::string_view body, SubmitRequest& out, std::string& error) {
    json j;
    if (!Parse(body, kMaxSubmitBytes, j, error)) return false;
    // Only fps is optional below, so 60 is the one initial value here that can reach the result.
    long long seed = 0, rules = 0, fps = 60, points = 0;
    if (!Str(j, "level", out.level, error) || !Whole(j, "seed", 0, INT64_MAX, seed, error) ||
        !Whole(j, "rules", 0, 1000000, rules, error) || !Whole(j, "fps", kMinFps, kMaxFps, fps, error, false) ||
        !Str(j, "touches", out.touches, error))
        return false;
    if (!ValidLevel(out.level)) {
        error = "no level of that name";
        return false;
    }
    // Measured after JSON unescaping. The body limit is about twice as large because an escaped
    // line break takes two bytes in the body but one here.
    if (out.touches.size() > kMaxTouchLogBytes) {
        error = "touch log too large (at most 1 MB)";
        return false;
    }
    auto claim = j.find("claim");
    if (claim == j.end() || !claim->is_object()) {
        error = "missing \"claim\": {\"outcome\", \"points\"}";
        return false;
    }
    if (!Str(*claim, "outcome", out.claimOutcome, error) || !Whole(*claim, "points", 0, kMaxPoints, points, error))
        return false;
    if (out.claimOutcome != "won" && out.claimOutcome != "lost") {
        error = "claim.outcome must be \"won\" or \"lost\"";
        return false;
    }
    // The ranges checked above make these casts lossless: seed is not negative, and rules and fps
    // fit easily in an int.
    out.seed = static_cast<unsigned long long>(seed);
    out.rules = static_cast<int>(rules);
    out.fps = static_cast<int>(fps);
    out.claimPoints = points;
    return true;
}

bool ReadTouches(std::string_view text, std::vector<touchlog::TouchEvent>& out, std::string& error) {
    if (text.size() > kMaxTouchLogBytes) {
        error = "touch log too large (at most 1 MB)";
        return false;
    }
    out.clear();
    if (!touchlog::ParseTouchLog(text, "touches", out, error)) return false;
    for (const auto& t : out) {
        // Checked after parsing, so on failure out still holds the parsed events.
        if (t.frame < 0 || t.frame > 100000000) {
            error = "touches: frame out of range";
            return false;
        }
    }
    return true;
}

// Strict reader for saved lists: "3|0|2" gives 3, 0, 2, while "3||2" and "3|" fail on their empty
// part. Signs and spaces are refused too.
bool ReadList(std::string_view text, size_t maxEntries, long long maxValue, std::vector<long long>& out) {
    out.clear();
    if (text.empty()) return true;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        const std::string_view part = text.substr(start, bar == std::string_view::npos ? text.npos : bar - start);
        // Nine digits reach at most 999999999, so the sum below cannot overflow. Leading zeros
        // count towards the nine.
        if (part.empty() || part.size() > 9) return false;
        long long v = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        // Testing the count before adding means that exactly maxEntries numbers pass and the next
        // one fails.
        if (v > maxValue || out.size() >= maxEntries) return false;
        out.push_back(v);
        if (bar == std::string_view::npos) return true;
        start = bar + 1;
    }
}

// Writes the form ReadList accepts; an empty list becomes empty text, which reads back as an empty
// list.
std::string WriteList(const std::vector<long long>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += '|';
        s += std::to_string(v[i]);
    }
    return s;
}

// Merges position by position, so the order of the arguments does not matter: {3, 1} and {2, 2, 1}
// give {3, 2, 1}.
std::vector<long long> MergeHigher(const std::vector<long long>& a, const std::vector<long long>& b) {
    std::vector<long long> out(std::max(a.size(), b.size()), 0);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = std::max(i < a.size() ? a[i] : 0, i < b.size() ? b[i] : 0);
    return out;
}

bool ReadSave(std::string_view body, SaveRequest& out, std::string& error) {
    json j;
    if (!Parse(body, kMaxSmallBodyBytes, j, error)) return false;
    std::string stars, scores;
    if (!Whole(j, "version", 0, INT64_MAX, out.version, error) || !Str(j, "stars", stars, error) ||
        !Str(j, "scores", scores, error))
        return false;
    // An upper bound only: a shorter list is accepted, and stars and scores may differ in length.
    const size_t levels = Levels::Entries().size();
    // ReadList gives no reason for a refusal, so the message is set here.
    if (!ReadList(stars, levels, 3, out.stars)) {
        error = "\"stars\": up to one whole number 0 ... 3 per level, joined with '|'";
        return false;
    }
    if (!ReadList(scores, levels, kMaxPoints, out.scores)) {
        error = "\"scores\": up to one whole number per level, joined with '|'";
        return false;
    }
    return true;
}

}  // namespace harbour
