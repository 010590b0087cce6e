// broadside-harbour: online leaderboards and cloud saves for Broadside, every
// score proven by replaying its run; also serves the browser site.
//   broadside-harbour --port PORT [--db FILE | --db postgresql://...] [--site DIR] [options]
// See harbour/README.md.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/RulesVersion.h"
#include "harbour/Api.h"
#include "harbour/Server.h"

namespace {

const char* kUsage =
    "usage: broadside-harbour --port PORT [--db FILE | --db postgresql://...] [--site DIR]\n"
    "         [--address ADDR] [--threads N] [--connections N] [--queue N]\n"
    "         [--rate-address R] [--rate-token R] [--rate-runs N] [--cors-origin ORIGIN]...\n"
    "         [--top-cache-ms MS]\n"
    "         [--access-log FILE|-|none]\n"
    "Without --db the harbour keeps harbour.sqlite in the current folder.\n"
    "--address defaults to 127.0.0.1: put a TLS reverse proxy in front (see harbour/README.md).\n";

// Accepts only text that is a number to its last character and within lo to hi, both included:
// "80x" fails because stod stops after two of three characters. Text without a number, or one too
// large for a double, makes stod throw, which also counts as false. NaN fails both comparisons.
bool Number(const std::string& s, double& out, double lo, double hi) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    harbour::ApiConfig api;
    harbour::ServerConfig server;
    std::string db = "harbour.sqlite";
    int connections = 0;
    std::string accessLog = "-";
    bool havePort = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it as
        // an option. The name in a stays right for messages, since it refers to the element and
        // not to i.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "broadside-harbour: %s needs a value\n%s", a.c_str(), kUsage);
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        double n = 0;
        // Leaves the number in n and the raw text in v. A failure has already been reported by the
        // time it returns false, so callers just exit with status 2.
        auto num = [&](double lo, double hi) {
            if (!value(v)) return false;
            if (!Number(v, n, lo, hi)) {
                std::fprintf(stderr, "broadside-harbour: %s: expected a number in %g ... %g, got '%s'\n", a.c_str(), lo,
                             hi, v.c_str());
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--port") {
            if (!num(0, 65535)) return 2;
            // The cast drops a fraction, so 8080.9 becomes 8080; the range check before it keeps
            // the value within an unsigned short.
            server.port = static_cast<unsigned short>(n);
            havePort = true;
        } else if (a == "--db") {
            if (!value(db)) return 2;
        } else if (a == "--site") {
            if (!value(server.site)) return 2;
        } else if (a == "--address") {
            if (!value(server.address)) return 2;
        } else if (a == "--threads") {
            if (!num(1, 64)) return 2;
            server.threads = static_cast<int>(n);
        } else if (a == "--connections") {
            if (!num(1, 64)) return 2;
            connections = static_cast<int>(n);
        } else if (a == "--queue") {
            if (!num(1, 100000)) return 2;
            api.queue = static_cast<size_t>(n);
        } else if (a == "--rate-address") {
            if (!num(0, 1e9)) return 2;
            api.addressRate = n;
            // The burst follows the rate: --rate-address 5 allows a burst of 10, while
            // --rate-token below uses three times its rate.
            api.addressBurst = n * 2;
        } else if (a == "--rate-token") {
            if (!num(0, 1e9)) return 2;
            api.tokenRate = n;
            api.tokenBurst = n * 3;
        } else if (a == "--rate-runs") {
            if (!num(0, 1e9)) return 2;
            api.submitsPerMinute = n;
        } else if (a == "--cors-origin") {
            if (!value(v)) return 2;
            // The option may be repeated; each use adds one origin to the list.
            server.corsOrigins.push_back(v);
        } else if (a == "--top-cache-ms") {
            if (!num(0, 600000)) return 2;
            api.topCacheMs = static_cast<int>(n);
        } else if (a == "--access-log") {
            if (!value(accessLog)) return 2;
        } else {
            std::fprintf(stderr, "broadside-harbour: unknown option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (!havePort) {
        std::fprintf(stderr, "broadside-harbour: --port PORT is required\n%s", kUsage);
        return 2;
    }
    // A plain "-" matches neither branch and leaves the log that ServerConfig starts with. A named
    // file is opened for appending, so earlier entries survive a restart.
    if (accessLog == "none") {
        server.accessLog = nullptr;
    } else if (accessLog != "-") {
        server.accessLog = std::fopen(accessLog.c_str(), "a");
        if (!server.accessLog) {
            std::fprintf(stderr, "broadside-harbour: cannot open the access log %s\n", accessLog.c_str());
            return 2;
        }
    }
    // Worked out after the whole command line is read, so --threads counts wherever it stands:
    // with 8 threads the pool gets 10 connections. Zero can only mean that --connections was not
    // given, as its lowest value is 1.
    if (connections == 0) connections = server.threads + 2;

    // Signals are taken by this thread alone (sigwait below).
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before any other thread starts: new threads inherit this mask, so a SIGINT or
    // SIGTERM stays pending until sigwait takes it instead of ending the process at once.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // Store, handler and server are built in this order because each is handed the one before. As
    // locals they are destroyed in reverse, the server first and the store last.
    std::unique_ptr<harbour::Store> store;
    try {
        store = std::make_unique<harbour::Store>(db, connections);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "broadside-harbour: %s\n", e.what());
        return 1;
    }
    harbour::Api handler(*store, api);
    try {
        handler.Recover();
    } catch (const std::exception& e) {
        // Not fatal: the failure is reported and the server still starts.
        std::fprintf(stderr, "broadside-harbour: recovering accepted runs: %s\n", e.what());
    }
    harbour::Server http(handler, server);
    if (!http.Start()) return 1;
    // The database's address may hold a password: only its kind is printed.
    std::fprintf(stderr, "harbour: listening on http://%s:%u/ (storage %s%s%s, rules version %d%s%s)\n",
                 server.address.c_str(), http.port(), store->Engine(), harbour::IsPostgres(db) ? "" : " ",
                 harbour::IsPostgres(db) ? "" : db.c_str(), Rules::kVersion, server.site.empty() ? "" : ", site ",
                 server.site.c_str());
    std::fflush(stderr);
    int sig = 0;
    // Blocks the main thread for the whole life of the server, until one of the two signals
    // arrives.
    sigwait(&signals, &sig);
    std::fprintf(stderr, "harbour: %s: finishing the accepted runs (%zu queued), then stopping\n",
                 sig == SIGINT ? "SIGINT" : "SIGTERM", handler.Queued());
    http.Stop();
    std::fprintf(stderr, "harbour: stopped\n");
    // Closed only after the server has stopped, and never when the log is stderr itself.
    if (server.accessLog && server.accessLog != stderr) std::fclose(server.accessLog);
    return 0;
}
