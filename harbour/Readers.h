#pragma once
// --- Readers of what clients send
// Every request body is JSON; each reader checks types, ranges and sizes and
// says in one line what was wrong. The fuzz target tests/fuzz/fuzz_harbour
// feeds them arbitrary bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TouchLog.h"

namespace harbour {

inline constexpr size_t kMaxTouchLogBytes = 1 << 20;   // a touch log: 1 MB
inline constexpr size_t kMaxSubmitBytes = (1 << 20) * 2 + 4096;  // with JSON's escapes
inline constexpr size_t kMaxSmallBodyBytes = 16 * 1024;  // every other request
inline constexpr size_t kMaxNameLength = 20;
inline constexpr int kMinFps = 30, kMaxFps = 240;
inline constexpr long long kMaxPoints = 99999999;

struct SubmitRequest {
    std::string level;
    unsigned long long seed = 0;
    int rules = 0;
    int fps = 60;
    std::string touches;        // the touch log's text
    std::string claimOutcome;   // what the client saw: "won" or "lost"
    long long claimPoints = 0;
};

struct SaveRequest {
    long long version = 0;      // the version this device last saw (0: none)
    std::vector<long long> stars, scores;
};

// Display names: 1 ... 20 characters of letters, digits, space, '-', '_', '.',
// no space at either end.
bool ValidName(std::string_view name);
bool ValidLevel(std::string_view level);

bool ReadName(std::string_view body, std::string& name, std::string& error);   // {"name": "..."}
bool ReadStartRun(std::string_view body, std::string& level, std::string& error);   // {"level": "4-2"}
bool ReadSubmit(std::string_view body, SubmitRequest& out, std::string& error);
bool ReadTouches(std::string_view text, std::vector<touchlog::TouchEvent>& out, std::string& error);
bool ReadSave(std::string_view body, SaveRequest& out, std::string& error);

// A site address ("/a%20b/c.js") as a path inside the site ("a b/c.js"; "/"
// gives "index.html"); false for anything that could leave it.
bool ReadSitePath(const std::string& target, std::string& out);

// "a|b|c" lists of the saved data; at most `maxEntries` whole numbers in
// 0 ... maxValue. Empty text is an empty list.
bool ReadList(std::string_view text, size_t maxEntries, long long maxValue, std::vector<long long>& out);
std::string WriteList(const std::vector<long long>& v);
// Per level, the higher of the two (the shorter list is padded with 0).
std::vector<long long> MergeHigher(const std::vector<long long>& a, const std::vector<long long>& b);

}  // namespace harbour
