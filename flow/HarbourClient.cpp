/*
 * Talks JSON over HTTP to a harbour server and turns each answer into a plain struct or a
 * callback. Requests go out through Call, which adds the player token that Connect has put in the
 * preference store; StartRun and SyncSave go through Connect first. StartRun yields the ticket
 * that a finished run carries back into Submit, and a run that finds the server unreachable or
 * busy waits in the stored queue until Flush sends it again. The token, both queues and the save
 * version live in the store, so they outlast the process. Most answer handlers hold `this`, so the
 * client must outlive its pending requests.
 */
#include "flow/HarbourClient.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/RulesVersion.h"

using nlohmann::json;

namespace {

// Skips empty lines, so an empty stored text gives no entries and the newline Join leaves at the
// end adds none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// With exceptions off, a malformed body gives a discarded value; it is not an object, so the
// callers' is_object() check covers bad JSON too.
json Parse(const std::string& body) { return json::parse(body, nullptr, false); }

// Missing keys keep their defaults, and a value that is not an object gives an all-default entry.
// The type of each default picks the type read: 0LL reads a long long where 0 would read an int.
HarbourClient::Entry ReadEntry(const json& j) {
    HarbourClient::Entry e;
    if (!j.is_object()) return e;
    e.rank = j.value("rank", 0LL);
    e.points = j.value("points", 0LL);
    e.stars = j.value("stars", 0);
    e.name = j.value("name", std::string());
    e.run = j.value("run", std::string());
    e.player = j.value("player", std::string());
    return e;
}

}  // namespace

HarbourClient::HarbourClient(platform::HttpClient& http, platform::PreferenceStore& prefs, platform::Log& log,
                             std::string host)
    : http_(http), prefs_(prefs), log_(log), host_(std::move(host)) {
    while (!host_.empty() && host_.back() == '/') host_.pop_back();
}

bool HarbourClient::hasPlayer() const { return !prefs_.GetString(kTokenKey).empty(); }

void HarbourClient::Call(const std::string& method, const std::string& path, const std::string& body,
                         std::function<void(const platform::HttpAnswer&)> done) {
    platform::HttpRequest r;
    r.method = method;
    r.url = host_ + "/api/v1" + path;
    r.body = body;
    const std::string token = prefs_.GetString(kTokenKey);
    if (!token.empty()) r.headers["Authorization"] = "Bearer " + token;
    http_.Send(std::move(r), std::move(done));
}

// With a token already stored, `done` runs before Connect returns. It is called unchecked, so it
// must not be empty; only Submit and Flush accept an empty one.
void HarbourClient::Connect(std::function<void(bool)> done) {
    if (hasPlayer()) return done(true);
    Call("POST", "/players", "{}", [this, done](const platform::HttpAnswer& a) {
        const json j = Parse(a.body);
        if (a.status != 201 || !j.is_object() || !j.contains("token") || !j["token"].is_string()) {
            log_.Write("harbour: cannot reach " + host_ + (a.error.empty() ? "" : ": " + a.error));
            return done(false);
        }
        // Stored before done(true), because the request a caller makes from there reads the token
        // back from the store.
        prefs_.SetString(kTokenKey, j["token"].get<std::string>());
        log_.Write("harbour: this device plays as " + j.value("id", std::string("?")));
        done(true);
    });
}

// Every failure ends in a ticket with an empty run and the caller's offlineSeed, so `done` always
// has a seed to play on.
void HarbourClient::StartRun(const std::string& level, unsigned long long offlineSeed, std::function<void(Ticket)> done) {
    Connect([this, level, offlineSeed, done](bool ok) {
        if (!ok) return done(Ticket{"", offlineSeed});
        Call("POST", "/runs", json{{"level", level}}.dump(), [offlineSeed, done](const platform::HttpAnswer& a) {
            const json j = Parse(a.body);
            if (a.status != 201 || !j.is_object() || !j["run"].is_string() || !j["seed"].is_number_unsigned())
                return done(Ticket{"", offlineSeed});
            done(Ticket{j["run"].get<std::string>(), j["seed"].get<unsigned long long>()});
        });
    });
}

// The text serves both as request body and as queue line: dump() escapes line breaks inside
// strings, so one run stays one line. The rules version is fixed here, so a run queued before an
// update still names the rules it was played by.
std::string HarbourClient::Encode(const Finished& run) const {
    return json{{"run", run.ticket.run}, {"level", run.level}, {"seed", run.ticket.seed}, {"rules", Rules::kVersion},
                {"fps", run.fps},        {"touches", run.touches}, {"claim", {{"outcome", run.outcome}, {"points", run.points}}}}
        .dump();
}

// With 50 lines stored, a new one makes 51 and the first is erased.
void HarbourClient::Enqueue(const std::string& key, const std::string& line) {
    std::vector<std::string> lines = Lines(prefs_.GetString(key));
    lines.push_back(line);
    // The oldest go first when the queue is full.
    while (lines.size() > kMaxQueued) lines.erase(lines.begin());
    prefs_.SetString(key, Join(lines));
}

size_t HarbourClient::Queued() const { return Lines(prefs_.GetString(kQueueKey)).size(); }
size_t HarbourClient::Unranked() const { return Lines(prefs_.GetString(kUnrankedKey)).size(); }

void HarbourClient::Submit(const Finished& run, std::function<void(int, const std::string&)> done) {
    const std::string line = Encode(run);
    if (run.ticket.run.empty()) {
        // Started offline: no server seed, so no harbour can rank it.
        Enqueue(kUnrankedKey, line);
        if (done) done(0, "");
        return;
    }
    Call("POST", "/runs/" + run.ticket.run, line, [this, line, done](const platform::HttpAnswer& a) {
        // Unreachable or busy: kept, and sent again by the next Flush.
        if (a.status == 0 || a.status == 503 || a.status == 429 || a.status >= 500) {
            Enqueue(kQueueKey, line);
            log_.Write("harbour: run kept to submit later (" +
                       (a.status ? "status " + std::to_string(a.status) : a.error) + ")");
            if (done) done(0, "");
            return;
        }
        // Any other status is final, refusals included: a 404 goes to the caller and the run is
        // not queued.
        if (done) done(a.status, a.body);
    });
}

void HarbourClient::Flush(std::function<void(int)> done) {
    std::vector<std::string> lines = Lines(prefs_.GetString(kQueueKey));
    if (lines.empty()) {
        if (done) done(0);
        return;
    }
    // Emptied before sending, because a failed answer puts its line back through Enqueue; clearing
    // later would wipe those lines.
    prefs_.SetString(kQueueKey, "");
    // Starts at the full count, so `done` fires once, after the last line is settled, even if
    // answers arrive while the loop still runs. With three lines answered 200, 503 and 400, it
    // gets 1: the second is queued again and the third dropped.
    auto remaining = std::make_shared<size_t>(lines.size());
    auto submitted = std::make_shared<int>(0);
    for (const std::string& line : lines) {
        const json j = Parse(line);
        if (!j.is_object() || !j["run"].is_string()) {
            // An unreadable line is dropped but still counted down, or `done` would never fire.
            if (--*remaining == 0 && done) done(*submitted);
            continue;
        }
        Call("POST", "/runs/" + j["run"].get<std::string>(), line,
             [this, line, remaining, submitted, done](const platform::HttpAnswer& a) {
                 if (a.status == 0 || a.status == 503 || a.status == 429 || a.status >= 500)
                     Enqueue(kQueueKey, line);
                 else if (a.status == 200)
                     ++*submitted;
                 if (--*remaining == 0 && done) done(*submitted);
             });
    }
}

void HarbourClient::Top(const std::string& level, std::function<void(Board)> done) {
    const std::string path = level.empty() ? "/overall/top?n=10" : "/levels/" + level + "/top?n=10";
    Call("GET", path, "", [done](const platform::HttpAnswer& a) {
        Board b;
        const json j = Parse(a.body);
        if (a.status != 200 || !j.is_object() || !j["top"].is_array()) return done(b);
        b.ok = true;
        for (const json& e : j["top"]) b.top.push_back(ReadEntry(e));
        // `you` stays unset when the answer has no such object, which differs from an entry full
        // of zeros.
        if (j.contains("you") && j["you"].is_object()) b.you = ReadEntry(j["you"]);
        done(b);
    });
}

void HarbourClient::WatchRun(const std::string& run, std::function<void(Watch)> done) {
    Call("GET", "/runs/" + run + "/touches", "", [done](const platform::HttpAnswer& a) {
        Watch w;
        const json j = Parse(a.body);
        if (a.status != 200 || !j.is_object() || !j["touches"].is_string() || !j["level"].is_string()) return done(w);
        w.ok = true;
        w.level = j["level"].get<std::string>();
        w.touches = j["touches"].get<std::string>();
        w.seed = j.value("seed", 0ULL);
        // HarbourRuns::Watch compares this with Rules::kVersion before it accepts the run.
        w.rules = j.value("rules", 0);
        w.fps = j.value("fps", 60);
        w.points = j.value("points", 0LL);
        done(w);
    });
}

// On failure the caller gets its own lists back with false, so the result can be used either way.
void HarbourClient::SyncSave(const std::string& stars, const std::string& scores,
                             std::function<void(bool, std::string, std::string)> done) {
    Connect([this, stars, scores, done](bool ok) {
        if (!ok) return done(false, stars, scores);
        // The version from the last accepted answer goes out with the lists, and is replaced only
        // when a new answer is accepted.
        const long long version = prefs_.GetInt(kSaveVersionKey);
        Call("PUT", "/save", json{{"version", version}, {"stars", stars}, {"scores", scores}}.dump(),
             [this, stars, scores, done](const platform::HttpAnswer& a) {
                 const json j = Parse(a.body);
                 if (a.status != 200 || !j.is_object() || !j["stars"].is_string() || !j["scores"].is_string())
                     return done(false, stars, scores);
                 prefs_.SetInt(kSaveVersionKey, static_cast<int>(j.value("version", 0LL)));
                 done(true, j["stars"].get<std::string>(), j["scores"].get<std::string>());
             });
    });
}
