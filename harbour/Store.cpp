/*
 * Turns the harbour's players, runs, rankings and saves into calls of named statements, and their
 * rows back into structs. Every method borrows a connection from a fixed pool through With, which
 * waits while all are lent out. Values travel as text and columns are read by position, so each
 * method depends on the column order of its statement. Finish alone opens a transaction; the
 * others run a single statement.
 */
#include "harbour/Store.h"

#include <cstdio>

namespace harbour {

namespace {
std::string Num(long long v) { return std::to_string(v); }
// 17 significant digits are enough for a double to come back exactly the same: 0.1 is written as
// 0.10000000000000001.
std::string Real(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
// NULL and the empty string become the same here, for fields that do not tell them apart.
std::string Text(const std::optional<std::string>& v) { return v ? *v : std::string(); }
}  // namespace

Store::Store(const std::string& where, int connections) {
    // At least one connection is needed: front() below requires it, and With would wait forever on
    // an empty pool.
    if (connections < 1) connections = 1;
    for (int i = 0; i < connections; ++i) idle_.push_back(Open(where));
    engine_ = idle_.front()->Engine();
}

// Lends f a connection for the length of one call. The mutex is held only to take it and to give
// it back, so queries run side by side. f must not call another Store method: with a single
// connection that would wait for itself. The return type is deduced, so this body has to stand
// above its callers.
template <typename F>
auto Store::With(F&& f) {
    std::unique_ptr<Db> db;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !idle_.empty(); });
        db = std::move(idle_.back());
        idle_.pop_back();
    }
    // Gives the connection back in a destructor, so it returns to the pool even when f throws.
    struct Back {
        Store& s;
        std::unique_ptr<Db>& db;
        ~Back() {
            std::lock_guard lock(s.mutex_);
            s.idle_.push_back(std::move(db));
            s.freed_.notify_one();
        }
    } back{*this, db};
    return f(*db);
}

void Store::AddPlayer(const Player& p, long long nowMs) {
    With([&](Db& db) { db.Run("player_insert", {p.id, p.tokenHash, p.name, Num(nowMs)}); });
}

std::optional<Player> Store::FindPlayer(const std::string& id) {
    return With([&](Db& db) -> std::optional<Player> {
        auto r = db.Run("player_get", {id});
        if (r.rows.empty()) return std::nullopt;
        // The columns must arrive as id, token hash and name, the order in which AddPlayer writes
        // them.
        return Player{Text(r.rows[0][0]), Text(r.rows[0][1]), Text(r.rows[0][2])};
    });
}

void Store::SetName(const std::string& id, const std::string& name) {
    With([&](Db& db) { db.Run("player_name", {id, name}); });
}

void Store::AddRun(const Run& r) {
    With([&](Db& db) {
        db.Run("run_insert", {r.id, r.player, r.level, std::to_string(r.seed), Num(r.rules), Num(r.startedMs)});
    });
}

std::optional<Run> Store::FindRun(const std::string& id) {
    return With([&](Db& db) -> std::optional<Run> {
        auto res = db.Run("run_get", {id});
        if (res.rows.empty()) return std::nullopt;
        const Row& w = res.rows[0];
        Run r;
        r.id = Text(w[0]);
        r.player = Text(w[1]);
        r.level = Text(w[2]);
        r.seed = static_cast<unsigned long long>(AsInt(w[3]));
        r.rules = static_cast<int>(AsInt(w[4]));
        r.startedMs = AsInt(w[5]);
        // The state is stored as its number, written by Finish, so renumbering RunState would
        // change the meaning of rows already stored.
        r.state = static_cast<RunState>(AsInt(w[6]));
        r.fps = static_cast<int>(AsInt(w[7], 60));
        r.outcome = Text(w[8]);
        r.points = AsInt(w[9]);
        r.stars = static_cast<int>(AsInt(w[10]));
        r.seconds = AsReal(w[11]);
        r.verdict = Text(w[12]);
        r.touchLog = Text(w[13]);
        r.claimOutcome = Text(w[14]);
        r.claimPoints = AsInt(w[15]);
        r.submittedMs = AsInt(w[16]);
        return r;
    });
}

// Whether the claim succeeded is read from the number of rows changed, not from a query
// beforehand, so no other caller can slip in between a check and the write. No matching row gives
// false.
bool Store::ClaimRun(const std::string& id, const std::string& player, int fps, const std::string& touchLog,
                     const std::string& claimOutcome, long long claimPoints, long long nowMs) {
    return With([&](Db& db) {
        return db.Run("run_claim", {id, player, Num(fps), touchLog, claimOutcome, Num(claimPoints), Num(nowMs)})
                   .affected == 1;
    });
}

// The verdict and the player's best result are written in one transaction, so a failure in the
// second undoes the first. A run that is not ranked gets its verdict only.
void Store::Finish(const Run& run, bool ranked, long long nowMs) {
    With([&](Db& db) {
        db.Begin();
        try {
            db.Run("run_verdict", {run.id, Num(static_cast<int>(run.state)), run.outcome, Num(run.points),
                                   Num(run.stars), Real(run.seconds), run.verdict});
            if (ranked)
                db.Run("best_upsert", {run.level, run.player, run.id, Num(run.points), Num(run.stars),
                                       Real(run.seconds), Num(nowMs)});
            db.Commit();
        } catch (...) {
            // The connection goes back to the pool after this, and an open transaction would be
            // inherited by its next user. The error is passed on to the caller.
            db.Rollback();
            throw;
        }
    });
}

std::vector<std::string> Store::PendingRuns() {
    return With([&](Db& db) {
        std::vector<std::string> ids;
        // The loop's reference to rows keeps the whole returned Result alive until the loop ends.
        for (auto& row : db.Run("runs_pending", {}).rows) ids.push_back(Text(row[0]));
        return ids;
    });
}

std::vector<Entry> Store::Top(const std::string& level, int n, int offset) {
    return With([&](Db& db) {
        std::vector<Entry> out;
        // Ranks are counted from the offset, not read from the database: with offset 20 the first
        // row gets rank 21. Rows with equal points still get different ranks, in the order the
        // statement returns them.
        long long rank = offset;
        for (auto& w : db.Run("best_top", {level, Num(n), Num(offset)}).rows) {
            Entry e;
            e.rank = ++rank;
            e.player = Text(w[0]);
            e.name = Text(w[1]);
            e.run = Text(w[2]);
            e.points = AsInt(w[3]);
            e.stars = static_cast<int>(AsInt(w[4]));
            e.seconds = AsReal(w[5]);
            out.push_back(std::move(e));
        }
        return out;
    });
}

// Here the rank comes from the statement itself. The name is not filled in, and no row means the
// player has no rank on this level.
std::optional<Entry> Store::RankOf(const std::string& level, const std::string& player) {
    return With([&](Db& db) -> std::optional<Entry> {
        auto r = db.Run("best_rank", {level, player});
        if (r.rows.empty()) return std::nullopt;
        Entry e;
        e.rank = AsInt(r.rows[0][0]);
        e.points = AsInt(r.rows[0][1]);
        e.stars = static_cast<int>(AsInt(r.rows[0][2]));
        e.seconds = AsReal(r.rows[0][3]);
        e.run = Text(r.rows[0][4]);
        e.player = player;
        return e;
    });
}

// Counts ranks as Top does. An overall place belongs to no single run, so run and seconds keep
// their defaults.
std::vector<Entry> Store::OverallTop(int n, int offset) {
    return With([&](Db& db) {
        std::vector<Entry> out;
        long long rank = offset;
        for (auto& w : db.Run("overall_top", {Num(n), Num(offset)}).rows) {
            Entry e;
            e.rank = ++rank;
            e.player = Text(w[0]);
            e.name = Text(w[1]);
            e.points = AsInt(w[2]);
            e.stars = static_cast<int>(AsInt(w[3]));
            out.push_back(std::move(e));
        }
        return out;
    });
}

// Fills in only rank, points and player.
std::optional<Entry> Store::OverallRankOf(const std::string& player) {
    return With([&](Db& db) -> std::optional<Entry> {
        auto r = db.Run("overall_rank", {player});
        if (r.rows.empty()) return std::nullopt;
        Entry e;
        e.rank = AsInt(r.rows[0][0]);
        e.points = AsInt(r.rows[0][1]);
        e.player = player;
        return e;
    });
}

// Pairs the first column of each row with that row's entry; rank and name are left at their
// defaults.
std::vector<std::pair<std::string, Entry>> Store::BestOf(const std::string& player) {
    return With([&](Db& db) {
        std::vector<std::pair<std::string, Entry>> out;
        for (auto& w : db.Run("best_of_player", {player}).rows) {
            Entry e;
            e.player = player;
            e.points = AsInt(w[1]);
            e.stars = static_cast<int>(AsInt(w[2]));
            e.seconds = AsReal(w[3]);
            e.run = Text(w[4]);
            out.emplace_back(Text(w[0]), e);
        }
        return out;
    });
}

// An empty optional means nothing has been saved yet, which a caller of PutSave expresses as
// version 0.
std::optional<Save> Store::GetSave(const std::string& player) {
    return With([&](Db& db) -> std::optional<Save> {
        auto r = db.Run("save_get", {player});
        if (r.rows.empty()) return std::nullopt;
        return Save{AsInt(r.rows[0][0]), Text(r.rows[0][1]), Text(r.rows[0][2])};
    });
}

// Writes next only on top of the version the caller last saw. With expected 0 it inserts a first
// save; otherwise expected goes along with the update, and true means exactly one row changed. On
// false nothing was written.
bool Store::PutSave(const std::string& player, long long expected, const Save& next) {
    return With([&](Db& db) {
        if (expected == 0) {
            try {
                db.Run("save_insert", {player, Num(next.version), next.stars, next.scores});
                return true;
            } catch (const DbError&) {
                return false;  // another device made the first save
            }
        }
        return db.Run("save_update", {player, Num(next.version), next.stars, next.scores, Num(expected)}).affected == 1;
    });
}

}  // namespace harbour
