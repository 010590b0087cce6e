// PostgreSQL through libpqxx: several stateless harbour processes may share
// one database. Every statement is prepared on the connection.
#include <pqxx/pqxx>

#include "harbour/Db.h"

namespace harbour {
namespace {

// Holds one connection and at most one open transaction. While work_ is set, Run and Script go
// through it; otherwise each call uses a short nontransaction, where statements take effect at
// once without a Commit.
class PgDb : public Db {
public:
    explicit PgDb(const std::string& url) {
        try {
            conn_ = std::make_unique<pqxx::connection>(url);
        } catch (const std::exception&) {
            // The message may hold the address with its password: say less.
            throw DbError("cannot connect to PostgreSQL");
        }
    }

    void Prepare(const std::string& name, const std::string& sql) override {
        try {
            conn_->prepare(name, sql);
        } catch (const std::exception& e) {
            throw DbError("prepare " + name + ": " + e.what());
        }
    }

    Result Run(const std::string& name, const std::vector<Param>& params) override {
        try {
            std::vector<const char*> values;
            values.reserve(params.size());
            // The array borrows the strings' own buffers, so params must stay unchanged until the
            // call returns. A null pointer is sent as SQL NULL, which keeps a missing value apart
            // from an empty string.
            for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
            pqxx::result r;
            if (work_) {
                r = work_->exec_prepared(name, pqxx::prepare::make_dynamic_params(values));
            } else {
                pqxx::nontransaction tx(*conn_);
                r = tx.exec_prepared(name, pqxx::prepare::make_dynamic_params(values));
            }
            Result out;
            out.affected = static_cast<long long>(r.affected_rows());
            for (const auto& row : r) {
                Row o(row.size());
                // Cells start as std::nullopt and only non-null ones are filled, so NULL and ""
                // stay distinct for the caller.
                for (pqxx::row::size_type c = 0; c < row.size(); ++c)
                    if (!row[c].is_null()) o[static_cast<size_t>(c)] = row[c].c_str();
                out.rows.push_back(std::move(o));
            }
            return out;
        } catch (const DbError&) {
            // DbError is itself a std::exception; passing it on here keeps the next handler from
            // wrapping it twice.
            throw;
        } catch (const std::exception& e) {
            throw DbError("run " + name + ": " + e.what());
        }
    }

    void Script(const std::string& sql) override {
        try {
            if (work_) {
                // Run without parameters, so one text may hold several statements split by
                // semicolons, as the migrations do.
                work_->exec(sql);
            } else {
                pqxx::nontransaction tx(*conn_);
                tx.exec(sql);
            }
        } catch (const std::exception& e) {
            throw DbError(std::string("postgresql: ") + e.what());
        }
    }
    void Begin() override {
        try {
            // libpqxx allows one live transaction per connection. A second Begin therefore throws,
            // and the first transaction stays open in work_.
            work_ = std::make_unique<pqxx::work>(*conn_);
        } catch (const std::exception& e) {
            throw DbError(std::string("begin: ") + e.what());
        }
    }
    void Commit() override {
        if (!work_) return;
        try {
            work_->commit();
        } catch (const std::exception& e) {
            // Dropped on failure too, or the next Begin would be refused and Run would keep using
            // a finished transaction.
            work_.reset();
            throw DbError(std::string("commit: ") + e.what());
        }
        work_.reset();
    }
    void Rollback() override {
        if (!work_) return;
        try {
            // Rollback is called while another error is being handled, as in Migrate; an exception
            // from here would hide that first error.
            work_->abort();
        } catch (...) {
        }
        work_.reset();
    }
    const char* Engine() const override { return "postgresql"; }

private:
    std::unique_ptr<pqxx::connection> conn_;
    // Declared after conn_ so that it is destroyed first: an open transaction needs its connection
    // to end itself.
    std::unique_ptr<pqxx::work> work_;
};

}  // namespace

std::unique_ptr<Db> OpenPostgres(const std::string& url) { return std::make_unique<PgDb>(url); }

bool IsPostgres(const std::string& where) {
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Db> Open(const std::string& where) {
    auto db = IsPostgres(where) ? OpenPostgres(where) : OpenSqlite(where);
    // Must come before PrepareAll, because PostgreSQL looks up a statement's tables when it is
    // prepared and a new database has none yet.
    Migrate(*db);
    PrepareAll(*db);
    return db;
}

}  // namespace harbour
