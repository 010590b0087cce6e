/*
 * Answers the harbour's JSON requests under /api/v1: players, runs, rankings, touch logs and
 * saves. Handle charges the caller's address, splits the path and picks a route; routes that need
 * a player pass through Authenticate first. A run goes from StartRun, which hands out its seed, to
 * Submit, which checks the touch log and claims the run in the store, and on to Verify, which
 * replays it in a queued job and records the verdict. Submit passes its reply callback to that
 * job, so the answer can come after Handle has returned. Top lists are cached under cacheMutex_
 * and dropped when a rename or a newly ranked run changes them.
 */
#include "harbour/Api.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "foundation/RulesVersion.h"
#include "harbour/Readers.h"
#include "harbour/Secrets.h"

namespace harbour {

using nlohmann::json;

Response Json(int status, const std::string& body) {
    Response r;
    r.status = status;
    r.body = body;
    return r;
}

// The body has a fixed shape, {"error": code, "message": text}: the code is a short stable word
// for programs, the message is for people.
Response Error(int status, const std::string& code, const std::string& message) {
    return Json(status, json{{"error", code}, {"message", message}}.dump());
}

namespace {

// Wall-clock time, not a steady clock: run start times are stored and compared later, so they must
// still mean the same after a restart.
long long WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "a/b/c" -> {"a","b","c"}
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // With <= a start equal to the size still gets one more pass, which yields an empty part and
    // ends the loop. Empty parts are dropped, so "/api//v1/" gives {"api","v1"}.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// A whole number in 0 ... hi from the query's key=value pairs, else `fallback`.
int QueryInt(const std::string& query, const std::string& key, int fallback, int lo, int hi) {
    size_t start = 0;
    while (start < query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos) amp = query.size();
        const std::string pair = query.substr(start, amp - start);
        const size_t eq = pair.find('=');
        // The first pair with the key decides; a later duplicate is not looked at.
        if (eq != std::string::npos && pair.substr(0, eq) == key) {
            const std::string v = pair.substr(eq + 1);
            // At most six digits, so stoi cannot overflow. A malformed or longer value gives the
            // fallback, while a readable one is clamped: with the range 1 ... 100 and fallback 10,
            // "500" gives 100 but "1234567" gives 10.
            if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) return fallback;
            return std::clamp(std::stoi(v), lo, hi);
        }
        start = amp + 1;
    }
    return fallback;
}

// An overall entry adds up several levels, so it has no single time or run to show; both are left
// out there.
json EntryJson(const Entry& e, bool overall) {
    json j{{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"points", e.points}, {"stars", e.stars}};
    if (!overall) {
        j["seconds"] = e.seconds;
        j["run"] = e.run;
    }
    return j;
}

// Accepts the ids made here: a "p" or "r" followed by lowercase hex digits. Anything else,
// including an empty string, is turned away before it reaches the store.
bool IdLike(const std::string& s) {
    return !s.empty() && s.size() <= 40 && s.find_first_not_of("0123456789abcdefpr") == std::string::npos;
}

Response TooMany(int retryAfter, const char* what) {
    Response r = Error(429, "rate-limited", std::string("too many requests ") + what + "; try again later");
    r.headers.emplace_back("Retry-After", std::to_string(retryAfter));
    return r;
}

}  // namespace

// The limiters and the queue read config_, as config has been moved from. The submit limit is
// given per minute but refills per second, with a full minute's worth as burst: 6 per minute means
// 0.1 a second and up to 6 at once.
Api::Api(Store& store, ApiConfig config)
    : store_(store),
      config_(std::move(config)),
      byAddress_(config_.addressRate, config_.addressBurst),
      byToken_(config_.tokenRate, config_.tokenBurst),
      submits_(config_.submitsPerMinute / 60.0, config_.submitsPerMinute),
      verifier_(config_.queue) {
    // Limits, run times and cache expiry all read this one clock, so a clock set in the config
    // governs them together.
    if (!config_.nowMs) config_.nowMs = WallMs;
}

// Queued jobs hold a bare pointer to this object, so the verifier is stopped before the members
// go.
Api::~Api() { Stop(); }

void Api::Stop() { verifier_.Stop(); }

// Fills `out` on success and `fail` on refusal, and leaves the other untouched; the caller must
// look at the result before using either.
bool Api::Authenticate(const Request& req, Player& out, Response& fail) {
    auto it = req.headers.find("authorization");
    const std::string prefix = "Bearer ";
    // rfind from position 0 tests for a prefix, so "Bearer " has to open the header, in exactly
    // this case and with one space.
    if (it == req.headers.end() || it->second.rfind(prefix, 0) != 0) {
        fail = Error(401, "no-token", "this needs a player token (Authorization: Bearer ...)");
        return false;
    }
    const std::string token = it->second.substr(prefix.size());
    // A token is the player id, a dot and the secret. Without a dot the id stays empty, IdLike
    // refuses it and the store is not asked.
    const size_t dot = token.find('.');
    const std::string id = dot == std::string::npos ? std::string() : token.substr(0, dot);
    std::optional<Player> p;
    if (IdLike(id)) p = store_.FindPlayer(id);
    // Hash whatever came, found or not, so the answer's time says nothing.
    const std::string hash = Sha256Hex(dot == std::string::npos ? token : token.substr(dot + 1));
    if (!p || !SameSecret(hash, p->tokenHash)) {
        fail = Error(401, "bad-token", "unknown player or wrong token");
        return false;
    }
    int retry = 0;
    // Charged after the secret has matched, so requests with a wrong token do not use up the
    // player's own allowance.
    if (!byToken_.Take(p->id, config_.nowMs(), retry)) {
        fail = TooMany(retry, "for this player");
        return false;
    }
    out = *p;
    return true;
}

void Api::Handle(const Request& req, Done done) {
    try {
        int retry = 0;
        // The address limit comes before routing and any store access, so unknown paths count
        // against it too.
        if (!byAddress_.Take(req.address, config_.nowMs(), retry)) return done(TooMany(retry, "from this address"));
        const auto parts = Split(req.path);
        if (parts.size() < 2 || parts[0] != "api" || parts[1] != "v1")
            return done(Error(404, "not-found", "no such API path"));
        const std::vector<std::string> p(parts.begin() + 2, parts.end());
        const std::string& m = req.method;
        // Public routes use this to treat a token as optional: without one the caller is
        // anonymous, but a token that is sent must be valid, or the request is refused instead of
        // being answered anonymously.
        const bool hasToken = req.headers.count("authorization") > 0;
        Player me;
        Response fail;
        auto auth = [&]() { return Authenticate(req, me, fail); };

        if (p.size() == 1 && p[0] == "health" && m == "GET")
            return done(Json(200, json{{"ok", true},
                                       {"rules", Rules::kVersion},
                                       {"schema", SchemaVersion()},
                                       {"db", store_.Engine()},
                                       {"queued", verifier_.Queued()},
                                       {"queueCapacity", verifier_.capacity()}}
                                      .dump()));
        if (p.size() == 1 && p[0] == "players" && m == "POST") return done(CreatePlayer(req));
        // Authentication comes before the method check here, so an unsupported method without a
        // token gets 401, and with a good one falls through to the 404 at the end.
        if (p.size() == 2 && p[0] == "players" && p[1] == "me") {
            if (!auth()) return done(fail);
            if (m == "GET") return done(Me(me));
            if (m == "PUT") return done(Rename(req, me));
        }
        if (p.size() == 3 && p[0] == "players" && p[1] == "me" && p[2] == "ranks" && m == "GET") {
            if (!auth()) return done(fail);
            return done(MyRanks(me));
        }
        if (p.size() == 1 && p[0] == "runs" && m == "POST") {
            if (!auth()) return done(fail);
            return done(StartRun(req, me));
        }
        if (p.size() == 2 && p[0] == "runs") {
            if (!IdLike(p[1])) return done(Error(404, "no-run", "no such run"));
            if (m == "POST") {
                if (!auth()) return done(fail);
                // Submit takes over the callback, because a run that passes its checks is answered
                // by the verifier's job and not here.
                return Submit(req, me, p[1], std::move(done));
            }
            if (m == "GET") {
                if (hasToken && !auth()) return done(fail);
                return done(RunStatus(hasToken ? &me : nullptr, p[1]));
            }
        }
        if (p.size() == 3 && p[0] == "runs" && p[2] == "touches" && m == "GET") {
            if (!IdLike(p[1])) return done(Error(404, "no-run", "no such run"));
            return done(Touches(p[1]));
        }
        if (p.size() == 3 && p[0] == "levels" && p[2] == "top" && m == "GET") {
            if (hasToken && !auth()) return done(fail);
            return done(Top(req, hasToken ? &me : nullptr, p[1]));
        }
        if (p.size() == 2 && p[0] == "overall" && p[1] == "top" && m == "GET") {
            if (hasToken && !auth()) return done(fail);
            return done(Overall(req, hasToken ? &me : nullptr));
        }
        if (p.size() == 1 && p[0] == "save") {
            if (!auth()) return done(fail);
            if (m == "GET") return done(GetSave(me));
            if (m == "PUT") return done(PutSave(req, me));
        }
        return done(Error(404, "not-found", "no such API path or method"));
    } catch (const DbError&) {
        return done(Error(500, "storage", "the harbour's storage failed; try again"));
    } catch (const std::exception&) {
        return done(Error(500, "internal", "the harbour failed on this request"));
    }
}

Response Api::CreatePlayer(const Request& req) {
    // New players cost a row each: a tighter limit per address.
    int retry = 0;
    // One limiter serves three separate budgets, told apart by key prefix: "new:" per address,
    // "start:" and "submit:" per player. Without the prefixes, starting runs would eat into
    // submitting them.
    if (!submits_.Take("new:" + req.address, config_.nowMs(), retry)) return TooMany(retry, "making players");
    std::string name, error;
    // An empty body or exactly "{}" makes a player with an empty name; any other body must hold a
    // name that ReadName accepts.
    if (!req.body.empty() && req.body != "{}") {
        if (!ReadName(req.body, name, error)) return Error(400, "bad-name", error);
    }
    Player p;
    p.id = "p" + RandomHex(12);
    const std::string secret = RandomHex(32);
    p.tokenHash = Sha256Hex(secret);
    p.name = name;
    store_.AddPlayer(p, config_.nowMs());
    // The secret leaves the harbour in this one answer. The store gets its hash alone, so a lost
    // token cannot be shown again.
    return Json(201, json{{"id", p.id}, {"token", p.id + "." + secret}, {"name", p.name}}.dump());
}

Response Api::Me(const Player& me) { return Json(200, json{{"id", me.id}, {"name", me.name}}.dump()); }

Response Api::Rename(const Request& req, const Player& me) {
    std::string name, error;
    if (!ReadName(req.body, name, error)) return Error(400, "bad-name", error);
    store_.SetName(me.id, name);
    {
        // Cleared after the store has the new name; the other way round, a request in between
        // could cache the old name again.
        std::lock_guard lock(cacheMutex_);
        cache_.clear();  // names appear in every list
    }
    return Json(200, json{{"id", me.id}, {"name", name}}.dump());
}

Response Api::StartRun(const Request& req, const Player& me) {
    int retry = 0;
    if (!submits_.Take("start:" + me.id, config_.nowMs(), retry)) return TooMany(retry, "starting runs");
    std::string level, error;
    if (!ReadStartRun(req.body, level, error)) return Error(400, "bad-request", error);
    Run r;
    r.id = "r" + RandomHex(12);
    r.player = me.id;
    r.level = level;
    // Seeds the replay's random source; 31 bits keep them exact everywhere.
    r.seed = std::stoull(RandomHex(4), nullptr, 16) & 0x7fffffffULL;
    // Zero is replaced, so a run's seed lies in 1 ... 2147483647.
    if (r.seed == 0) r.seed = 1;
    r.rules = Rules::kVersion;
    r.startedMs = config_.nowMs();
    store_.AddRun(r);
    return Json(201, json{{"run", r.id}, {"level", r.level}, {"seed", r.seed}, {"rules", r.rules}}.dump());
}

// The order of checks matters: size and shape come first, then the store lookup, and the claim
// last, since a claimed run cannot be submitted again. A refusal before the claim leaves the run
// open for another try.
void Api::Submit(const Request& req, const Player& me, const std::string& runId, Done done) {
    int retry = 0;
    if (!submits_.Take("submit:" + me.id, config_.nowMs(), retry)) return done(TooMany(retry, "submitting runs"));
    if (req.body.size() > kMaxSubmitBytes) return done(Error(413, "too-large", "a run's body is at most 2 MB"));
    SubmitRequest s;
    std::string error;
    // The status hangs on the wording of ReadSubmit's error: its text must keep "too large" for
    // the answer to be 413 and not 400.
    if (!ReadSubmit(req.body, s, error))
        return done(Error(error.find("too large") != std::string::npos ? 413 : 400, "bad-request", error));
    std::optional<Run> run = store_.FindRun(runId);
    // Another player's run gets the same answer as a missing one, so the reply does not tell that
    // it exists.
    if (!run || run->player != me.id) return done(Error(404, "no-run", "no such run for this player"));
    // Both the version the game reports and the one stamped by StartRun must be current. The
    // message names the older of the two: 3 and 4 against a harbour at 4 reports version 3.
    if (s.rules < Rules::kVersion || run->rules < Rules::kVersion)
        return done(Error(409, "rules-too-old",
                          "this run was played by rules version " + std::to_string(std::min(s.rules, run->rules)) +
                              "; this harbour verifies version " + std::to_string(Rules::kVersion) +
                              " only: update the game"));
    if (s.rules > Rules::kVersion)
        return done(Error(409, "rules-too-new",
                          "this run was played by rules version " + std::to_string(s.rules) +
                              ", newer than this harbour's " + std::to_string(Rules::kVersion)));
    if (s.level != run->level || s.seed != run->seed)
        return done(Error(422, "other-seed", "the touch log is not for this run's level and seed"));
    if (run->state != RunState::Open) return done(Error(409, "replayed", "this run was already submitted"));
    std::vector<touchlog::TouchEvent> touches;
    if (!ReadTouches(s.touches, touches, error)) return done(Error(400, "bad-touches", error));
    const long long now = config_.nowMs();
    const double wall = static_cast<double>(now - run->startedMs) / 1000.0;
    // The last touch's game time must fit into the real time since StartRun plus the slack. Frame
    // 3600 at 60 fps is 60 s; with a start 40 s ago and 10 s of slack it is refused. An empty log
    // skips this test.
    if (!touches.empty() && static_cast<double>(touches.back().frame) / s.fps > wall + config_.slackSeconds)
        return done(Error(422, "too-fast", "the run's game time does not fit the time since it started"));
    // Tested before the claim, so a full queue leaves the run open and the player can send it
    // again.
    if (verifier_.Queued() >= verifier_.capacity()) {
        Response r = Error(503, "busy", "the verifier is busy; submit again later");
        r.headers.emplace_back("Retry-After", std::to_string(config_.retryAfterSeconds));
        return done(r);
    }
    // The state test above read a copy that may be out of date by now, as when two submissions of
    // one run arrive together. The claim's own result decides.
    if (!store_.ClaimRun(run->id, me.id, s.fps, s.touches, s.claimOutcome, s.claimPoints, now))
        return done(Error(409, "replayed", "this run was already submitted"));
    // Brings the local copy in line with what was just claimed, as Verify works from it and does
    // not read the run again. The touch log is moved out of `s` here, after the claim has used it.
    run->state = RunState::Claimed;
    run->fps = s.fps;
    run->touchLog = std::move(s.touches);
    run->claimOutcome = s.claimOutcome;
    run->claimPoints = s.claimPoints;
    run->submittedMs = now;
    Verify(std::move(*run), std::move(done));
}

void Api::Verify(Run run, Done done) {
    // Copies of the job share this one run, so copying the job does not copy the touch log.
    auto shared = std::make_shared<Run>(std::move(run));
    auto job = [this, shared, done]() {
        Run& r = *shared;
        Response answer;
        try {
            std::vector<touchlog::TouchEvent> touches;
            std::string error;
            // The result is not looked at: Submit read this same log without error before claiming
            // the run.
            ReadTouches(r.touchLog, touches, error);
            const double wall = static_cast<double>(r.submittedMs - r.startedMs) / 1000.0;
            // The replay may last as long as the real time between start and submission plus the
            // slack, and at most an hour: 90 s with 10 s of slack gives 100 s. Using submittedMs
            // and not the present time gives a recovered run the same limit. A negative limit,
            // from a clock set back, becomes 0.
            const double limit = std::min(3600.0, wall + config_.slackSeconds);
            const Replay rep = ReplayRun(r.level, r.seed, r.fps, touches, std::max(0.0, limit));
            r.outcome = rep.outcome;
            r.points = rep.points;
            r.stars = rep.stars;
            r.seconds = rep.seconds;
            std::string code, message;
            int status = 200;
            // A replay that failed or did not end is sorted out first; compared with the claim it
            // would be reported as a mere mismatch. Outcome and points must match the claim
            // exactly, while stars and seconds are taken from the replay.
            if (rep.outcome == "failed") {
                status = 422, code = "replay-failed", message = "the run could not be replayed";
            } else if (rep.outcome == "running") {
                status = 422, code = "too-fast",
                message = "the replay does not end within the time since the run started";
            } else if (rep.outcome != r.claimOutcome || rep.points != r.claimPoints) {
                status = 422, code = "mismatch",
                message = "the replay gives " + rep.outcome + " with " + std::to_string(rep.points) +
                          " points, not the claimed result";
            }
            // A lost run whose claim matches is verified too, but its verdict is "unranked" and it
            // stays out of the lists.
            const bool ranked = status == 200 && rep.outcome == "won";
            r.state = status == 200 ? RunState::Verified : RunState::Rejected;
            r.verdict = status == 200 ? (ranked ? "ranked" : "unranked") : code;
            const long long now = config_.nowMs();
            // Recorded before Forget drops the lists and before RankOf is asked, so both a rebuilt
            // list and the "best" entry can take this run into account.
            store_.Finish(r, ranked, now);
            if (ranked) Forget(r.level);
            if (status != 200) {
                answer = Error(status, code, message);
            } else {
                json j{{"run", r.id},          {"level", r.level}, {"outcome", r.outcome}, {"points", r.points},
                       {"stars", r.stars},     {"seconds", r.seconds}, {"ranked", ranked}};
                if (ranked) {
                    if (auto e = store_.RankOf(r.level, r.player)) j["best"] = EntryJson(*e, false);
                }
                answer = Json(200, j.dump());
            }
        } catch (const std::exception&) {
            answer = Error(500, "storage", "the run could not be recorded; it will be verified again");
        }
        // Runs posted by Recover have no client waiting and come with an empty callback.
        if (done) done(answer);
    };
    // The job captured its own copy of `done`, so when it is refused this copy can still answer.
    if (!verifier_.Post(job)) {
        // Stopping, or the queue filled meanwhile: the run stays claimed in the
        // store and is verified at the next start.
        Response r = Error(503, "busy", "the verifier is busy; the run is kept and verified later");
        r.headers.emplace_back("Retry-After", std::to_string(config_.retryAfterSeconds));
        if (done) done(r);
    }
}

// Queues again the runs that were claimed but not finished. Those the queue refuses are left as
// they are in the store, to be picked up by a later call.
void Api::Recover() {
    for (const std::string& id : store_.PendingRuns()) {
        std::optional<Run> run = store_.FindRun(id);
        if (run) Verify(std::move(*run), nullptr);
    }
}

Response Api::RunStatus(const Player* me, const std::string& runId) {
    std::optional<Run> run = store_.FindRun(runId);
    if (!run) return Error(404, "no-run", "no such run");
    // Indexed by the RunState value, so the order must follow the enum; a new state needs its word
    // here.
    static const char* states[] = {"open", "verifying", "verified", "rejected"};
    json j{{"run", run->id}, {"level", run->level}, {"state", states[static_cast<int>(run->state)]}};
    // The seed is shown to the run's own player here; other callers get the rest without it.
    if (me && me->id == run->player) j["seed"] = run->seed;
    if (run->state == RunState::Verified || run->state == RunState::Rejected) {
        j["outcome"] = run->outcome;
        j["points"] = run->points;
        j["stars"] = run->stars;
        j["seconds"] = run->seconds;
        j["verdict"] = run->verdict;
    }
    return Json(200, j.dump());
}

Response Api::Touches(const std::string& runId) {
    std::optional<Run> run = store_.FindRun(runId);
    // Only ranked runs are for watching.
    if (!run || run->state != RunState::Verified || run->verdict != "ranked")
        return Error(404, "no-run", "no ranked run of that id");
    return Json(200, json{{"run", run->id},
                          {"level", run->level},
                          {"seed", run->seed},
                          {"rules", run->rules},
                          {"fps", run->fps},
                          {"points", run->points},
                          {"stars", run->stars},
                          {"seconds", run->seconds},
                          {"touches", run->touchLog}}
                         .dump());
}

// Returns the list as JSON text, from the cache while it is fresh. The size is part of the key, as
// in "1-1#10", so lists of 10 and 50 are kept apart. A topCacheMs of 0 or less turns caching off.
std::string Api::CachedTop(const std::string& key, int n, const std::function<std::string()>& make) {
    const std::string k = key + "#" + std::to_string(n);
    const long long now = config_.nowMs();
    if (config_.topCacheMs > 0) {
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(k);
        if (it != cache_.end() && it->second.expiresMs > now) return it->second.body;
    }
    // Made without holding the lock, so a slow store query does not hold up other lists. Two
    // requests may then build the same list at once, and the later one's copy stays.
    std::string body = make();
    if (config_.topCacheMs > 0) {
        std::lock_guard lock(cacheMutex_);
        // Bounds the memory: past 4096 entries the whole cache is dropped, and lists are rebuilt
        // as they are asked for.
        if (cache_.size() > 4096) cache_.clear();
        cache_[k] = Cached{now + config_.topCacheMs, body};
    }
    return body;
}

void Api::Forget(const std::string& level) {
    std::lock_guard lock(cacheMutex_);
    for (auto it = cache_.begin(); it != cache_.end();) {
        // The "#" ends the level name, so "1-1" drops "1-1#10" and "1-1#50", whatever their size,
        // but no level whose name merely begins the same. The overall lists go too, as a ranked
        // run can change them.
        const bool drop = it->first.rfind(level + "#", 0) == 0 || it->first.rfind("overall#", 0) == 0;
        it = drop ? cache_.erase(it) : std::next(it);
    }
}

Response Api::Top(const Request& req, const Player* me, const std::string& level) {
    if (!ValidLevel(level)) return Error(404, "no-level", "no level of that name (1-1 ... 15-7)");
    const int n = QueryInt(req.query, "n", 10, 1, 100);
    const int around = QueryInt(req.query, "around", 2, 0, 10);
    const std::string top = CachedTop(level, n, [&] {
        json list = json::array();
        for (const Entry& e : store_.Top(level, n)) list.push_back(EntryJson(e, false));
        return list.dump();
    });
    // The cached list is already JSON text and is joined in as it is. The caller's own part is
    // added after it and so never enters the shared cache.
    std::string body = "{\"level\":" + json(level).dump() + ",\"top\":" + top;
    if (me) {
        // A caller without an entry on this level gets "you": null and an empty "around"; an
        // anonymous one gets neither field.
        json you = nullptr, near = json::array();
        if (auto e = store_.RankOf(level, me->id)) {
            e->name = me->name;
            you = EntryJson(*e, false);
            // Ranks count from 1, offsets from 0. Rank 5 with around 2 starts at offset 2 and
            // takes 5 entries, ranks 3 ... 7. Rank 1 is cut off at the top: offset 0 and 3
            // entries, ranks 1 ... 3.
            const long long from = std::max(0LL, e->rank - 1 - around);
            for (const Entry& x : store_.Top(level, static_cast<int>(e->rank - 1 - from + around + 1),
                                             static_cast<int>(from)))
                near.push_back(EntryJson(x, false));
        }
        body += ",\"you\":" + you.dump() + ",\"around\":" + near.dump();
    }
    body += "}";
    return Json(200, body);
}

Response Api::Overall(const Request& req, const Player* me) {
    const int n = QueryInt(req.query, "n", 10, 1, 100);
    const int around = QueryInt(req.query, "around", 2, 0, 10);
    // "overall" passes for no level name, so it shares the cache with the levels without a clash;
    // Forget looks for this same key.
    const std::string top = CachedTop("overall", n, [&] {
        json list = json::array();
        for (const Entry& e : store_.OverallTop(n)) list.push_back(EntryJson(e, true));
        return list.dump();
    });
    std::string body = "{\"top\":" + top;
    if (me) {
        json you = nullptr, near = json::array();
        if (auto e = store_.OverallRankOf(me->id)) {
            e->name = me->name;
            you = EntryJson(*e, true);
            // The same window as in Top: rank 2 with around 3 would start at -2, so it starts at 0
            // and takes 5 entries, ranks 1 ... 5.
            const long long from = std::max(0LL, e->rank - 1 - around);
            for (const Entry& x :
                 store_.OverallTop(static_cast<int>(e->rank - 1 - from + around + 1), static_cast<int>(from)))
                near.push_back(EntryJson(x, true));
        }
        body += ",\"you\":" + you.dump() + ",\"around\":" + near.dump();
    }
    body += "}";
    return Json(200, body);
}

Response Api::MyRanks(const Player& me) {
    json levels = json::object();
    for (const auto& [level, best] : store_.BestOf(me.id)) {
        json j{{"points", best.points}, {"stars", best.stars}, {"seconds", best.seconds}, {"run", best.run}};
        // A level without a rank entry is still listed, just without "rank"; a player with no
        // overall entry gets "overall": null.
        if (auto e = store_.RankOf(level, me.id)) j["rank"] = e->rank;
        levels[level] = j;
    }
    json overall = nullptr;
    if (auto e = store_.OverallRankOf(me.id)) overall = json{{"rank", e->rank}, {"points", e->points}};
    return Json(200, json{{"id", me.id}, {"name", me.name}, {"levels", levels}, {"overall", overall}}.dump());
}

Response Api::GetSave(const Player& me) {
    std::optional<Save> s = store_.GetSave(me.id);
    // Version 0 stands for "nothing saved yet", the same base version PutSave passes for a first
    // save, which then becomes version 1.
    if (!s) return Json(200, json{{"version", 0}, {"stars", ""}, {"scores", ""}}.dump());
    return Json(200, json{{"version", s->version}, {"stars", s->stars}, {"scores", s->scores}}.dump());
}

Response Api::PutSave(const Request& req, const Player& me) {
    SaveRequest in;
    std::string error;
    if (!ReadSave(req.body, in, error)) return Error(400, "bad-save", error);
    // Whatever this device last saw, the stored copy and the sent one merge
    // (the higher per level), so one device never wipes out another's.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Read anew on each attempt, so a retry merges with what the other writer just stored.
        std::optional<Save> cur = store_.GetSave(me.id);
        std::vector<long long> stars, scores;
        if (cur) {
            ReadList(cur->stars, 1000, 3, stars);
            ReadList(cur->scores, 1000, kMaxPoints, scores);
        }
        Save next;
        next.version = (cur ? cur->version : 0) + 1;
        next.stars = WriteList(MergeHigher(stars, in.stars));
        next.scores = WriteList(MergeHigher(scores, in.scores));
        // The write names the version it was built on, and a refusal sends the loop round again.
        // The sent lists in `in` are not altered, so merging them once more is harmless: a stored
        // 3 and 1 against a sent 2 and 2 gives 3 and 2 each time.
        if (store_.PutSave(me.id, cur ? cur->version : 0, next)) {
            // The answer carries the merged lists for the device to take over. "merged" is true
            // when the device built on another version than the stored one: sent 4 against stored
            // 6 gives version 7 and true. A first save gives false.
            return Json(200, json{{"version", next.version},
                                  {"stars", next.stars},
                                  {"scores", next.scores},
                                  {"merged", cur.has_value() && in.version != cur->version}}
                                 .dump());
        }
    }
    // Reached after five refused writes, with nothing of this request stored; sending the same
    // body again is fine.
    return Error(409, "save-busy", "the save changed meanwhile; send it again");
}

}  // namespace harbour
