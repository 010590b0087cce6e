/*
 * Runs a harbour inside the test process, starts the PostgreSQL server that can stand behind it,
 * and plays the bot runs that tests submit. A Harbour opens the database it is given, builds the
 * store, the api and the server on top of each other, and listens on loopback. Get, Post and Put
 * all reach it through Http, with Auth adding the player's token. The fields of PlayBot's result
 * fit the arguments of SubmitBody, which turns them into JSON. A PostgresServer has to outlive the
 * harbours that use its databases.
 */
#include "HarbourFixture.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <sstream>

#include "foundation/RulesVersion.h"
#include "harbour/HttpClient.h"
#include "play/Simulator.h"

namespace harbour_test {


Reply Http(unsigned short port, const std::string& method, const std::string& target, const std::string& body,
           const std::map<std::string, std::string>& headers) {
    const harbour::HttpReply h = harbour::HttpCall("127.0.0.1", port, method, target, body, headers);
    return {h.status, h.body, h.headers};
}

std::string TempPath(const std::string& stem) {
    // The process id keeps parallel test processes apart and the counter keeps calls within one
    // process apart, as in "harbour-access-4711-3". Nothing is created on disk here.
    static int n = 0;
    return (std::filesystem::temp_directory_path() /
            (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n)))
        .string();
}

// --- PostgreSQL

namespace {
int Sh(const std::string& cmd) { return std::system(cmd.c_str()); }
}  // namespace

PostgresServer::PostgresServer() {
    // Newest first, and only a folder with both programs counts: with 15 and 14 installed, 15 is
    // taken. If none fits, bin_ stays empty, which is what absent() reports.
    for (const char* v : {"16", "15", "14", "13"}) {
        const std::string b = std::string("/usr/lib/postgresql/") + v + "/bin";
        if (std::filesystem::exists(b + "/initdb") && std::filesystem::exists(b + "/pg_ctl")) {
            bin_ = b;
            break;
        }
    }
    if (bin_.empty()) {
        reason_ = "PostgreSQL's initdb and pg_ctl are not installed (apt-get install postgresql)";
        return;
    }
    char tmpl[] = "/tmp/harbour-pg-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        reason_ = "no temporary folder";
        return;
    }
    dir_ = tmpl;
    // PostgreSQL refuses to run as root: then it runs as nobody.
    std::string as;
    if (::geteuid() == 0) {
        user_ = "nobody";
        if (::getpwnam(user_.c_str()) == nullptr) {
            reason_ = "running as root and there is no user 'nobody' to run PostgreSQL as";
            return;
        }
        // mkdtemp made the folder for root alone, so nobody could not enter it until it changes
        // hands.
        Sh("chown nobody '" + dir_ + "'");
        as = "runuser -u nobody -- ";
    }
    ::chmod(dir_.c_str(), 0700);
    const std::string data = dir_ + "/data";
    if (Sh(as + bin_ + "/initdb -D '" + data + "' -U harbour --auth=trust -E UTF8 --no-sync >'" + dir_ +
           "/initdb.log' 2>&1") != 0) {
        reason_ = "initdb failed (see " + dir_ + "/initdb.log)";
        return;
    }
    // -w holds the call until the server accepts connections, for at most 60 s. The empty
    // listen_addresses turns TCP off, so the socket in dir_ is the only way in. Turning fsync off
    // gives up crash safety, which a throwaway folder does not need.
    if (Sh(as + bin_ + "/pg_ctl -D '" + data + "' -w -t 60 -l '" + dir_ + "/server.log' -o \"-c listen_addresses='' -k '" +
           dir_ + "' -c fsync=off -c synchronous_commit=off -c max_connections=200\" start >/dev/null 2>&1") != 0) {
        reason_ = "PostgreSQL did not start (see " + dir_ + "/server.log)";
        return;
    }
    // Set last, because ok() and the destructor both take a non-empty url_ to mean that the server
    // is running.
    url_ = "postgresql://harbour@/postgres?host=" + dir_;
}

PostgresServer::~PostgresServer() {
    if (dir_.empty()) return;
    if (!url_.empty()) {
        const std::string as = user_.empty() ? "" : "runuser -u " + user_ + " -- ";
        Sh(as + bin_ + "/pg_ctl -D '" + dir_ + "/data' -m immediate -w stop >/dev/null 2>&1");
    }
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string PostgresServer::NewDatabase(const std::string& name) {
    pqxx::connection c(url_);
    // PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside a transaction block, so each
    // statement runs on its own.
    pqxx::nontransaction tx(c);
    tx.exec("DROP DATABASE IF EXISTS " + tx.quote_name(name));
    tx.exec("CREATE DATABASE " + tx.quote_name(name));
    return "postgresql://harbour@/" + name + "?host=" + dir_;
}

// --- Runs

BotRun PlayBot(const std::string& level, unsigned long long seed) {
    sim::Options o;
    o.level = level;
    o.seed = seed;
    o.bot = true;
    sim::Simulator s(o);
    std::ostringstream out;
    std::string error;
    s.Run(out, error);
    BotRun r;
    r.touches = s.touches();
    for (const auto& t : r.touches) r.log += touchlog::FormatTouch(t);
    r.outcome = s.outcome();
    const auto j = nlohmann::json::parse(s.finalLine());
    r.points = j["points"].get<long long>();
    r.seconds = j["seconds"].get<double>();
    return r;
}

std::string SubmitBody(const std::string& level, unsigned long long seed, const std::string& log,
                       const std::string& outcome, long long points, int rules) {
    return nlohmann::json{{"level", level},
                          {"seed", seed},
                          {"rules", rules < 0 ? Rules::kVersion : rules},
                          {"touches", log},
                          {"claim", {{"outcome", outcome}, {"points", points}}}}
        .dump();
}

// --- The harbour

Harbour::Harbour(const std::string& db, harbour::ApiConfig config, size_t connections, std::string site) {
    // Replaces any clock the caller put in the config. Advance(120) adds 120000 to now, and the
    // api sees it at its next look.
    config.nowMs = [this] { return now.load(); };
    store = std::make_unique<harbour::Store>(db, static_cast<int>(connections));
    api = std::make_unique<harbour::Api>(*store, config);
    harbour::ServerConfig s;
    // Port 0 lets the system pick a free port, which port() then reports, so harbours can run side
    // by side.
    s.port = 0;
    s.threads = 2;
    s.site = std::move(site);
    s.corsOrigins = {"https://game.example"};
    accessLogPath = TempPath("harbour-access");
    accessLog = std::fopen(accessLogPath.c_str(), "w");
    s.accessLog = accessLog;
    server = std::make_unique<harbour::Server>(*api, s);
    if (!server->Start()) throw std::runtime_error("harbour did not start");
}

Harbour::~Harbour() {
    // The server goes first because it uses both the api and the log file; the store goes last, as
    // a member.
    server->Stop();
    server.reset();
    api.reset();
    if (accessLog) std::fclose(accessLog);
    std::remove(accessLogPath.c_str());
}

namespace {
std::map<std::string, std::string> Auth(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}
}  // namespace

Reply Harbour::Get(const std::string& path, const std::string& token) {
    return Http(port(), "GET", path, "", Auth(token));
}
Reply Harbour::Post(const std::string& path, const std::string& body, const std::string& token) {
    return Http(port(), "POST", path, body, Auth(token));
}
Reply Harbour::Put(const std::string& path, const std::string& body, const std::string& token) {
    return Http(port(), "PUT", path, body, Auth(token));
}

std::string Harbour::NewPlayer(const std::string& name) {
    const Reply r = Post("/api/v1/players", name.empty() ? "{}" : nlohmann::json{{"name", name}}.dump());
    // A refused player gives an empty token, which Auth turns into a request without an
    // Authorization header.
    if (r.status != 201) return {};
    return nlohmann::json::parse(r.body)["token"].get<std::string>();
}

}  // namespace harbour_test
