// The harbour's one schema and every statement it runs, written once for
// SQLite and PostgreSQL alike. A migration is appended, never edited: a
// database records the last one it ran in harbour_schema.
#include <string>
#include <utility>
#include <vector>

#include "harbour/Db.h"

namespace harbour {
namespace {

// A migration's place in the list is its version: entry 0 brings a database to version 1.
// Reordering or removing entries would make databases already in use skip or repeat steps.
const std::vector<std::string>& Migrations() {
    static const std::vector<std::string> m = {
        // 1: players, runs (from the handed-out seed to the verified result),
        // each player's best run per level, cloud saves.
        "CREATE TABLE players (id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT NULL DEFAULT '',"
        " created_ms BIGINT NOT NULL);"
        "CREATE TABLE runs (id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),"
        " level TEXT NOT NULL, seed BIGINT NOT NULL, rules INTEGER NOT NULL, started_ms BIGINT NOT NULL,"
        " state INTEGER NOT NULL DEFAULT 0, fps INTEGER, touch_log TEXT, claim_outcome TEXT, claim_points BIGINT,"
        " submitted_ms BIGINT, outcome TEXT, points BIGINT, stars INTEGER, seconds DOUBLE PRECISION, verdict TEXT);"
        "CREATE INDEX runs_player ON runs (player_id);"
        "CREATE INDEX runs_state ON runs (state);"
        "CREATE TABLE best (level TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),"
        " run_id TEXT NOT NULL REFERENCES runs(id), points BIGINT NOT NULL, stars INTEGER NOT NULL,"
        " seconds DOUBLE PRECISION NOT NULL, at_ms BIGINT NOT NULL, PRIMARY KEY (level, player_id));"
        "CREATE INDEX best_rank ON best (level, points DESC, seconds, at_ms);"
        "CREATE TABLE saves (player_id TEXT PRIMARY KEY REFERENCES players(id), version BIGINT NOT NULL,"
        " stars TEXT NOT NULL, scores TEXT NOT NULL);",
    };
    return m;
}

// Ranking order: more points first, then the quicker run, then the earlier.
#define BEATS(me) \
    "(b.points > " me ".points OR (b.points = " me ".points AND (b.seconds < " me ".seconds OR" \
    " (b.seconds = " me ".seconds AND (b.at_ms < " me ".at_ms OR (b.at_ms = " me ".at_ms AND b.player_id < " me \
    ".player_id))))))"

// Pairs of name and SQL; callers pass parameters in the order of the $ numbers. The conditional
// updates report a refusal through the affected row count: run_claim changes nothing unless the
// state is still 0, and save_update changes nothing unless the stored version equals $5.
// best_upsert keeps the old row on equal points and seconds, so the earlier run holds its place.
const std::vector<std::pair<std::string, std::string>>& Statements() {
    // A rank is the number of rows that beat the player's own, plus one. With 500 points in 40 s,
    // 500 in 45 s and 300 in 30 s, the last row is beaten by two and ranks 3. The tests in BEATS
    // must match the ORDER BY of best_top, down to player_id as the last tie-break, or a player's
    // rank would disagree with the list. overall_top and overall_rank are paired the same way.
    static const std::vector<std::pair<std::string, std::string>> s = {
        {"player_insert", "INSERT INTO players (id, token_hash, name, created_ms) VALUES ($1, $2, $3, $4)"},
        {"player_get", "SELECT id, token_hash, name FROM players WHERE id = $1"},
        {"player_name", "UPDATE players SET name = $2 WHERE id = $1"},
        {"run_insert",
         "INSERT INTO runs (id, player_id, level, seed, rules, started_ms, state) VALUES ($1, $2, $3, $4, $5, $6, 0)"},
        {"run_get",
         "SELECT id, player_id, level, seed, rules, started_ms, state, fps, outcome, points, stars, seconds, verdict,"
         " touch_log, claim_outcome, claim_points, submitted_ms FROM runs WHERE id = $1"},
        // A run is claimed by its first submission only.
        {"run_claim",
         "UPDATE runs SET state = 1, fps = $3, touch_log = $4, claim_outcome = $5, claim_points = $6, submitted_ms = $7"
         " WHERE id = $1 AND player_id = $2 AND state = 0"},
        {"run_verdict",
         "UPDATE runs SET state = $2, outcome = $3, points = $4, stars = $5, seconds = $6, verdict = $7 WHERE id = $1"},
        {"runs_pending", "SELECT id FROM runs WHERE state = 1 ORDER BY submitted_ms"},
        {"best_upsert",
         "INSERT INTO best (level, player_id, run_id, points, stars, seconds, at_ms) VALUES ($1, $2, $3, $4, $5, $6, $7)"
         " ON CONFLICT (level, player_id) DO UPDATE SET run_id = excluded.run_id, points = excluded.points,"
         " stars = excluded.stars, seconds = excluded.seconds, at_ms = excluded.at_ms"
         " WHERE excluded.points > best.points OR (excluded.points = best.points AND excluded.seconds < best.seconds)"},
        {"best_top",
         "SELECT b.player_id, p.name, b.run_id, b.points, b.stars, b.seconds FROM best b JOIN players p ON p.id ="
         " b.player_id WHERE b.level = $1 ORDER BY b.points DESC, b.seconds, b.at_ms, b.player_id LIMIT $2 OFFSET $3"},
        {"best_rank",
         "SELECT (SELECT COUNT(*) FROM best b WHERE b.level = m.level AND " BEATS("m") ") + 1, m.points, m.stars,"
         " m.seconds, m.run_id FROM best m WHERE m.level = $1 AND m.player_id = $2"},
        {"best_of_player", "SELECT level, points, stars, seconds, run_id FROM best WHERE player_id = $1"},
        {"best_count", "SELECT COUNT(*) FROM best WHERE level = $1"},
        // Overall: the sum of each player's best per level.
        {"overall_top",
         "SELECT b.player_id, p.name, SUM(b.points) AS total, SUM(b.stars) FROM best b JOIN players p ON p.id ="
         " b.player_id GROUP BY b.player_id, p.name ORDER BY total DESC, b.player_id LIMIT $1 OFFSET $2"},
        {"overall_rank",
         "WITH t AS (SELECT player_id, SUM(points) AS total FROM best GROUP BY player_id)"
         " SELECT (SELECT COUNT(*) FROM t o WHERE o.total > m.total OR (o.total = m.total AND o.player_id <"
         " m.player_id)) + 1, m.total FROM t m WHERE m.player_id = $1"},
        {"save_get", "SELECT version, stars, scores FROM saves WHERE player_id = $1"},
        {"save_insert", "INSERT INTO saves (player_id, version, stars, scores) VALUES ($1, $2, $3, $4)"},
        {"save_update",
         "UPDATE saves SET version = $2, stars = $3, scores = $4 WHERE player_id = $1 AND version = $5"},
    };
    return s;
}

}  // namespace

// Versions count up from 1 without gaps, so the list's length is also the highest version.
int SchemaVersion() { return static_cast<int>(Migrations().size()); }

// Reads the recorded version, runs the migrations after it and records each one, all in one
// transaction. Running it again on a current database changes nothing, so it can be called for
// each new connection.
void Migrate(Db& db) {
    const bool pg = std::string(db.Engine()) == "postgresql";
    // Both engines can undo schema changes, so a migration that fails halfway leaves neither its
    // tables nor its version row behind.
    db.Begin();
    try {
        // Two processes starting together on one database: one migrates, the
        // other waits (even to make the version table) and then finds
        // nothing left to do.
        if (pg) db.Script("SELECT pg_advisory_xact_lock(27270001)");
        // On PostgreSQL the advisory lock taken just before belongs to the transaction, so Commit
        // or Rollback frees it without an unlock call.
        db.Script("CREATE TABLE IF NOT EXISTS harbour_schema (version INTEGER NOT NULL)");
        // These two are prepared here and not in Statements(), since they are needed before
        // PrepareAll runs and their table may have been created only one line earlier.
        db.Prepare("schema_get", "SELECT MAX(version) FROM harbour_schema");
        db.Prepare("schema_set", "INSERT INTO harbour_schema (version) VALUES ($1)");
        // MAX over an empty table still gives one row, holding NULL. The at() calls therefore
        // succeed on a new database and AsInt turns the NULL into 0.
        const long long have = AsInt(db.Run("schema_get", {}).rows.at(0).at(0), 0);
        const auto& m = Migrations();
        // The version doubles as the index of the next migration. With one migration, a new
        // database has 0, runs m[0] and records 1; at the next start v is 1 and the loop ends at
        // once. A recorded version above the list's length also runs nothing.
        for (size_t v = static_cast<size_t>(have); v < m.size(); ++v) {
            db.Script(m[v]);
            // Adds a row for each version instead of updating one, which is why schema_get asks
            // for the maximum.
            db.Run("schema_set", {std::to_string(v + 1)});
        }
        db.Commit();
    } catch (...) {
        db.Rollback();
        // Rethrows the original error, so the caller sees the failed step and not the rollback.
        throw;
    }
}

// Needs the tables that Migrate creates. Prepared statements belong to a connection, so each new
// one needs this call before Run can use these names.
void PrepareAll(Db& db) {
    for (const auto& [name, sql] : Statements()) db.Prepare(name, sql);
}

}  // namespace harbour
