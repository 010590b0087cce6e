#pragma once
// --- Db: one connection to the harbour's database, SQLite or PostgreSQL
// Every query the harbour makes is a named prepared statement from
// Queries.cpp, written once for both engines ($1, $2 ... parameters, SQL
// both understand). Parameters and results travel as text; a missing value
// is std::nullopt. Errors are thrown as DbError and caught by the API layer,
// which answers 500 without the query's text.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace harbour {

struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Param = std::optional<std::string>;
using Row = std::vector<std::optional<std::string>>;

struct Result {
    std::vector<Row> rows;
    long long affected = 0;
};

class Db {
public:
    virtual ~Db() = default;
    // Registers a statement under a name (prepared once per connection).
    virtual void Prepare(const std::string& name, const std::string& sql) = 0;
    // Runs the named prepared statement.
    virtual Result Run(const std::string& name, const std::vector<Param>& params) = 0;
    // Runs fixed schema text (the migrations), never text built from input.
    virtual void Script(const std::string& sql) = 0;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual const char* Engine() const = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a
// SQLite file (WAL journal).
bool IsPostgres(const std::string& where);
std::unique_ptr<Db> OpenSqlite(const std::string& file);
std::unique_ptr<Db> OpenPostgres(const std::string& url);
std::unique_ptr<Db> Open(const std::string& where);

// Brings the schema up to date (under a lock both engines honour) and
// prepares every statement. Called once per connection.
void Migrate(Db& db);
void PrepareAll(Db& db);
// The schema version the migrations reach.
int SchemaVersion();

inline long long AsInt(const std::optional<std::string>& v, long long fallback = 0) {
    if (!v) return fallback;
    try {
        return std::stoll(*v);
    } catch (...) {
        return fallback;
    }
}
inline double AsReal(const std::optional<std::string>& v, double fallback = 0) {
    if (!v) return fallback;
    try {
        return std::stod(*v);
    } catch (...) {
        return fallback;
    }
}

}  // namespace harbour
