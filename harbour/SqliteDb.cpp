// SQLite: one file, WAL journal, a busy timeout so that several connections
// of one process (and the verifier's) wait for each other instead of failing.
#include <sqlite3.h>

#include <map>

#include "harbour/Db.h"

namespace harbour {
namespace {

// Accepts only up to 18 characters, because 18 digits fit a long long and stoll cannot overflow.
// Leading zeros are refused since the number would lose them: "120" is whole, but "007" stays
// text.
bool IsWhole(const std::string& s, long long& out) {
    if (s.empty() || s.size() > 18) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size() || (s[i] == '0' && s.size() > i + 1)) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    out = std::stoll(s);
    return true;
}

// One connection with its prepared statements. It is opened with NOMUTEX, so SQLite does no
// locking for it and only one thread may use it at a time.
class SqliteDb : public Db {
public:
    explicit SqliteDb(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails. The message belongs to that
            // handle, so it is copied before the close.
            std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError("cannot open the SQLite file: " + msg);
        }
        sqlite3_busy_timeout(db_, 10000);
        Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteDb() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        for (auto& [name, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    void Prepare(const std::string& name, const std::string& sql) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw DbError("prepare " + name + ": " + sqlite3_errmsg(db_));
        // A name prepared again replaces the old statement. The new one is compiled first, so an
        // error in its SQL leaves the old one usable.
        auto [it, fresh] = statements_.emplace(name, stmt);
        if (!fresh) {
            sqlite3_finalize(it->second);
            it->second = stmt;
        }
    }

    Result Run(const std::string& name, const std::vector<Param>& params) override {
        auto it = statements_.find(name);
        if (it == statements_.end()) throw DbError("no statement " + name);
        sqlite3_stmt* stmt = it->second;
        // A statement keeps its bindings between runs; without clearing them, a parameter not
        // passed this time would silently keep its last value.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // Parameters are named $1, $2 ... as in PostgreSQL.
        for (size_t i = 0; i < params.size(); ++i) {
            const std::string key = "$" + std::to_string(i + 1);
            // SQLite numbers such names by first appearance, not by their digits: if the SQL
            // mentions $2 before $1, then $2 has index 1. Hence the lookup by name.
            const int index = sqlite3_bind_parameter_index(stmt, key.c_str());
            // The statement does not use this parameter, so callers may pass more than the SQL
            // needs.
            if (index == 0) continue;
            // Whole numbers go in as integers (LIMIT wants one); the columns'
            // types turn them back into text where text is kept.
            long long whole = 0;
            // An absent parameter is bound as NULL. SQLITE_TRANSIENT makes SQLite take its own
            // copy of the text.
            const int rc = params[i] && IsWhole(*params[i], whole) ? sqlite3_bind_int64(stmt, index, whole)
                         : params[i] ? sqlite3_bind_text(stmt, index, params[i]->data(), static_cast<int>(params[i]->size()),
                                                         SQLITE_TRANSIENT)
                                     : sqlite3_bind_null(stmt, index);
            if (rc != SQLITE_OK) throw DbError("bind " + name + ": " + sqlite3_errmsg(db_));
        }
        Result result;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Copied before the reset, which is another call on the same connection and may
                // change its message.
                std::string msg = sqlite3_errmsg(db_);
                sqlite3_reset(stmt);
                throw DbError("run " + name + ": " + msg);
            }
            const int n = sqlite3_column_count(stmt);
            Row row(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) {
                // A NULL column stays an empty optional, distinct from an empty string. The type
                // is asked first because reading the column as text may convert it.
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) continue;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row[static_cast<size_t>(c)] = std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
            }
            result.rows.push_back(std::move(row));
        }
        // This is the count of the latest INSERT, UPDATE or DELETE on the connection. A SELECT
        // does not change it, so it means something only after a statement that writes.
        result.affected = sqlite3_changes(db_);
        // Ends the statement now, so that it holds no lock on the database until its next run.
        sqlite3_reset(stmt);
        return result;
    }

    void Script(const std::string& sql) override {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "error";
            sqlite3_free(err);
            throw DbError("sqlite: " + msg);
        }
    }
    // Takes the write lock at the start, so waiting for another writer happens here and not
    // halfway through the transaction.
    void Begin() override { Script("BEGIN IMMEDIATE"); }
    void Commit() override { Script("COMMIT"); }
    void Rollback() override {
        // After some errors SQLite has already rolled back by itself. A second ROLLBACK would then
        // fail and hide the error that led here.
        if (!sqlite3_get_autocommit(db_)) Script("ROLLBACK");
    }
    const char* Engine() const override { return "sqlite"; }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<Db> OpenSqlite(const std::string& file) { return std::make_unique<SqliteDb>(file); }

}  // namespace harbour
