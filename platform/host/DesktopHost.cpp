/*
 * Stands in for the game's host on a desktop: it takes named events, keeps the star and score
 * strings, a best score and the best runs, and writes them to one local file. Load fills this
 * state once at construction, and after that OnEvent is the way in. Events that change the state
 * alter the members first and then call Save, which rewrites the whole copy from them. Replies go
 * back through Answer, which posts them to the engine. The file holds one key=value entry per
 * line, so the free-form strings are escaped on writing and unescaped on reading.
 */
#include "platform/host/DesktopHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sstream>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/HostAnswers.h"
#include "platform/Text.h"

namespace platform {

namespace {

// The event name itself ends in a NUL, so the length is given: 15 letters plus the NUL make 16.
// Built from the literal alone, the view would stop before the NUL and the comparison in OnEvent
// would not match.
constexpr std::string_view kSubmitScoreAuto{"SubmitScoreAuto\0", 16};
// The copy holds two list texts and a number: anything this large is not it.
constexpr size_t kMaxCopyBytes = 1 << 20;
constexpr int kDamagedNamed = 5;                // damaged lines named one by one; the rest counted
constexpr int kLevels = 78;                     // the level table's levels: a run is of one of them
constexpr int kMaxRunPoints = 9999999;          // a level's best score never goes higher

// File values are single lines: '%', control characters and DEL are written
// as %XX so any text survives the round trip.
std::string EscapeValue(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable.
    // As signed values they could fall below 0x20 and give a negative index into hex. A newline,
    // 0x0A, becomes %0A.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '%') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses EscapeValue and also accepts lower-case hex digits. On false, out may hold the part
// decoded so far, so the caller must drop it.
bool UnescapeValue(std::string_view text, std::string& out) {
    out.clear();
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" has size 3 and passes with i = 0 (2 < 3),
        // while "%4" has size 2 and is refused.
        if (i + 2 >= text.size()) return false;
        int hi = digit(text[i + 1]), lo = digit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// The event name as it may appear in a log line (the NUL shown as \0).
std::string Shown(std::string_view text) {
    std::string out;
    // The limit of 64 counts input bytes, so a name with NULs can come out longer than that.
    for (unsigned char c : text.substr(0, 64)) {
        if (c == 0) out += "\\0";
        else if (c < 0x20 || c == 0x7f) out += '?';
        else out += static_cast<char>(c);
    }
    if (text.size() > 64) out += "...";
    return out;
}

bool ValidDate(const std::string& d) {
    // The length is checked before any indexing, and the digits before std::stoi, which would
    // throw on text that is not a number.
    if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    const int year = std::stoi(d.substr(0, 4)), month = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
    if (year < 2000 || year > 2999 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // 2024-02-29 passes because 2024 divides by 4 and not by 100; 2100-02-29 fails because 2100
    // divides by 100 but not by 400, which leaves 28 days.
    return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

std::string LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

}  // namespace

// The members are set before the body runs, and Load needs both path_ and engine_'s log.
DesktopHost::DesktopHost(Engine& engine, std::string cloudPath)
    : today(LocalDate), engine_(engine), path_(std::move(cloudPath)) {
    Load();
}

void DesktopHost::Load() {
    // A temporary left by a save that was cut short never replaced the copy.
    ::unlink((path_ + ".tmp").c_str());
    std::string text, error;
    switch (ReadRegularFile(path_, kMaxCopyBytes, text, error)) {
    case FileRead::Missing: return;   // no copy yet
    case FileRead::Failed:
        engine_.log().Write("host copy " + Printable(path_) + ": cannot be read (" + error + "); an empty copy is used");
        return;
    case FileRead::Ok: break;
    }
    // A damaged copy can hold thousands of bad lines: the first few are
    // named, the rest counted in one line.
    int damagedLines = 0;
    auto damaged = [&](const std::string& what) {
        if (++damagedLines <= kDamagedNamed) engine_.log().Write("host copy " + Printable(path_) + ": " + what);
    };
    std::vector<Run> runs;
    int lineNo = 0;
    for (size_t start = 0; start < text.size();) {
        size_t nl = text.find('\n', start);
        // A last line without a newline ends at the end of the text; start then passes the size
        // and the loop stops.
        if (nl == std::string::npos) nl = text.size();
        const std::string line = text.substr(start, nl - start);
        start = nl + 1;
        ++lineNo;
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        std::string key = line.substr(0, eq), value;
        // The test for a missing '=' must come first, since eq + 1 would wrap round to 0 for npos.
        // Only the first '=' splits the line, so a value may contain more of them unescaped.
        if (eq == std::string::npos || !UnescapeValue(std::string_view(line).substr(eq + 1), value)) {
            damaged("line " + std::to_string(lineNo) + " is damaged; skipped");
            continue;
        }
        if (key == "star") {
            star_ = value;
        } else if (key == "score") {
            score_ = value;
        } else if (key == "run") {
            // "POINTS LEVEL YYYY-MM-DD", nothing more
            std::istringstream ls(value);
            std::string points, level, date, extra;
            Run run;
            // The fourth read has to fail, so a line with an extra word is refused as a whole.
            if (ls >> points >> level >> date && !(ls >> extra) && ParseField(points, run.points) &&
                ParseField(level, run.level) && run.points > 0 && run.points <= kMaxRunPoints && run.level > 0 &&
                run.level <= kLevels && ValidDate(date)) {
                run.date = date;
                runs.push_back(run);
            } else {
                damaged("run \"" + Printable(value, 80) + "\" is damaged; skipped");
            }
        } else if (key == "best") {
            int v = 0;
            if (ParseField(value, v) && v >= 0) best_ = v;
            else damaged("best score \"" + Printable(value, 80) + "\" is not a number; 0 used");
        } else {
            damaged("unknown entry \"" + Printable(key, 80) + "\" skipped");
        }
    }
    if (damagedLines > kDamagedNamed)
        engine_.log().Write("host copy " + Printable(path_) + ": " + std::to_string(damagedLines - kDamagedNamed) +
                            " more damaged lines skipped");
    // The ten best, best first (of equal runs the earlier keeps its place).
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.points > b.points; });
    if (runs.size() > kRunsKept) {
        engine_.log().Write("host copy " + Printable(path_) + ": " + std::to_string(runs.size()) +
                            " runs stored; the ten best are kept");
        runs.resize(kRunsKept);
    }
    // Runs are gathered in a local list and handed over only once sorted and cut, so runs_ is in
    // order from the start.
    runs_ = std::move(runs);
}

// Writes every entry each time, so a save after a failed one carries the earlier changes too. Runs
// go out in their sorted order, which lets the stable sort in Load keep the order of equal runs.
void DesktopHost::Save() {
    std::string data = "star=" + EscapeValue(star_) + "\nscore=" + EscapeValue(score_) + "\nbest=" + std::to_string(best_) + "\n";
    for (const Run& r : runs_) data += "run=" + std::to_string(r.points) + " " + std::to_string(r.level) + " " + r.date + "\n";
    std::string error;
    if (!ReplaceFileDurably(path_, data, error, 0644)) engine_.log().Write("host copy " + Printable(path_) + ": could not be written (" + error + ")");
}

void DesktopHost::Answer(std::string_view method, std::string arg) { engine_.PostHostAnswer(std::string(method), std::move(arg)); }

// Every level whose best score rose is a run of that level, made today.
void DesktopHost::NoteRuns(std::string_view oldScores, std::string_view newScores) {
    const auto before = Split(oldScores, '|'), after = Split(newScores, '|');
    bool changed = false;
    for (size_t i = 0; i < after.size(); ++i) {
        int now = 0, was = 0;
        if (!ParseField(after[i], now) || now <= 0) continue;
        // A level that is absent from the old list, or whose old field does not parse, counts as
        // having no score, so a positive new score makes a run.
        if (i < before.size() && ParseField(before[i], was) && was >= now) continue;
        runs_.push_back({now, static_cast<int>(i) + 1, today ? today() : LocalDate()});
        changed = true;
    }
    if (!changed) return;
    // Best first; of equal runs the earlier keeps its place.
    std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.points > b.points; });
    if (runs_.size() > kRunsKept) runs_.resize(kRunsKept);
}

// Gives "BEST|POINTS,LEVEL,DATE;POINTS,LEVEL,DATE", with nothing after the bar when there are no
// runs. Submitted scores raise best_ while runs come from the score string, so the larger of the
// two leads: best_ 150 and a run of 200 give 200.
std::string DesktopHost::LeaderboardText() const {
    int best = best_;
    for (const Run& r : runs_) best = std::max(best, r.points);
    std::string text = std::to_string(best) + "|";
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (i) text += ';';
        text += std::to_string(runs_[i].points) + "," + std::to_string(runs_[i].level) + "," + runs_[i].date;
    }
    return text;
}

void DesktopHost::OnEvent(std::string_view event, std::string_view arg) {
    if (event == "SaveStarString") {
        star_ = std::string(arg);
        Save();
    } else if (event == "SaveScoreString") {
        // Must come before score_ is replaced, since the rises are found against the old string.
        NoteRuns(score_, arg);
        score_ = std::string(arg);
        Save();
    } else if (event == "RequestGameData") {
        // The copy as it is now; the game sees it in a later frame.
        Answer(host::kLoadStarDataCallBack, star_);
        Answer(host::kLoadScoreDataCallBack, score_);
    } else if (event == kSubmitScoreAuto || event == "SubmitScore") {
        int v = 0;
        if (!ParseField(arg, v)) {
            engine_.log().Write("host: score \"" + Shown(arg) + "\" submitted to the leaderboard is not a number");
            return;
        }
        // An equal or lower score leaves the file alone but is still answered below, with the best
        // that stands.
        if (v > best_) {
            best_ = v;
            Save();
        }
        engine_.log().Note("host: leaderboard score " + std::to_string(v) + ", best " + std::to_string(best_));
        Answer(host::kLeaderBoardScoreCallback, std::to_string(best_));
    } else if (event == "ShowLeaderBoard") {
        engine_.log().Note("host: leaderboard shown, best " + std::to_string(best_));
        Answer(host::kLeaderBoardScoreCallback, std::to_string(best_));
        Answer(host::kLeaderBoardListCallback, LeaderboardText());
    } else if (event == "ShowAds" || event == "HideAds" || event == "Interstitial") {
        engine_.log().Note("host: advert request " + Shown(event));
    } else if (event == "FeedBack" || event == "FaceBook" || event == "Twitter" || event == "Share") {
        engine_.log().Note("host: share request " + Shown(event));
    } else if (event == "MoreGame" || event == "OpenGooglePlay") {
        engine_.log().Note("host: store request " + Shown(event) + " " + Shown(arg));
    } else if (event == "TostMessage") {
        engine_.log().Note("host: message " + Shown(arg));
    } else {
        engine_.log().Write("host: unknown event \"" + Shown(event) + "\" ignored");
    }
}

}  // namespace platform
