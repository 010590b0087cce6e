#pragma once
// A harbour in the test's own process, reached over HTTP on loopback: a real
// SQLite file or a real PostgreSQL that PostgresServer starts for the test
// (as an unprivileged user) in a temporary folder, and removes afterwards.
// The harbour's wall clock is the fixture's, moved by hand.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harbour/Api.h"
#include "harbour/Server.h"
#include "harbour/Store.h"
#include "foundation/TouchLog.h"

namespace harbour_test {

struct Reply {
    int status = 0;
    std::string body;
    std::map<std::string, std::string> headers;   // lower-case names
};

// One request on a fresh connection to 127.0.0.1:port.
Reply Http(unsigned short port, const std::string& method, const std::string& target, const std::string& body = "",
           const std::map<std::string, std::string>& headers = {});

// initdb + pg_ctl in a temporary folder; empty url() when PostgreSQL's
// programs are not installed (skipReason() says why).
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    bool ok() const { return !url_.empty(); }
    // PostgreSQL's programs are not installed at all (the only reason to skip).
    bool absent() const { return bin_.empty(); }
    const std::string& skipReason() const { return reason_; }
    // A fresh, empty database on the server.
    std::string NewDatabase(const std::string& name);

private:
    std::string dir_, url_, reason_, user_;
    std::string bin_;
};

struct BotRun {
    std::vector<touchlog::TouchEvent> touches;
    std::string outcome, log;
    long long points = 0;
    double seconds = 0;
};
// The built-in bot's run of `level` with `seed`, as a player would submit it.
BotRun PlayBot(const std::string& level, unsigned long long seed);

class Harbour {
public:
    Harbour(const std::string& db, harbour::ApiConfig config = {}, size_t connections = 3, std::string site = "");
    ~Harbour();
    unsigned short port() const { return server->port(); }
    void Advance(double seconds) { now += static_cast<long long>(seconds * 1000); }
    Reply Get(const std::string& path, const std::string& token = "");
    Reply Post(const std::string& path, const std::string& body, const std::string& token = "");
    Reply Put(const std::string& path, const std::string& body, const std::string& token = "");
    // A new player: its token.
    std::string NewPlayer(const std::string& name = "");

    std::atomic<long long> now{1'800'000'000'000};
    std::unique_ptr<harbour::Store> store;
    std::unique_ptr<harbour::Api> api;
    std::unique_ptr<harbour::Server> server;
    std::string accessLogPath;
    FILE* accessLog = nullptr;
};

std::string SubmitBody(const std::string& level, unsigned long long seed, const std::string& log,
                       const std::string& outcome, long long points, int rules = -1);
// A temporary file name (removed by the caller).
std::string TempPath(const std::string& stem);

}  // namespace harbour_test
