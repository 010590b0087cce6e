#pragma once
// --- Api: the harbour's requests and answers, apart from the transport
// Routes under /api/v1 (see harbour/README.md for the whole list). Handle()
// answers at once, except a run's submission, which answers once the
// verifier has replayed it (possibly on the verifier's thread).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "harbour/RateLimit.h"
#include "harbour/Store.h"
#include "harbour/Verifier.h"

namespace harbour {

struct Request {
    std::string method, path, query;
    std::map<std::string, std::string> headers;   // names in lower case
    std::string body;
    std::string address;                          // the client's address
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

struct ApiConfig {
    size_t queue = 64;                 // runs waiting for the verifier
    double addressRate = 50, addressBurst = 100;   // requests/s per client address (0: off)
    double tokenRate = 10, tokenBurst = 30;       // requests/s per player token (0: off)
    double submitsPerMinute = 30;                 // run starts and submissions per player, new players per address
    int topCacheMs = 1000;             // how long a top list may be served from memory
    double slackSeconds = 3;           // allowance for clocks and the network
    int retryAfterSeconds = 5;         // what a full queue asks clients to wait
    std::function<long long()> nowMs;  // wall clock (injectable for tests)
};

class Api {
public:
    Api(Store& store, ApiConfig config);
    ~Api();
    using Done = std::function<void(Response)>;
    void Handle(const Request& req, Done done);
    // Queues again the runs accepted but not yet verified (after a crash).
    void Recover();
    // Refuses new submissions and verifies every accepted one.
    void Stop();
    size_t Queued() const { return verifier_.Queued(); }

private:
    struct Auth;
    bool Authenticate(const Request& req, Player& out, Response& fail);
    Response CreatePlayer(const Request& req);
    Response Me(const Player& me);
    Response Rename(const Request& req, const Player& me);
    Response StartRun(const Request& req, const Player& me);
    void Submit(const Request& req, const Player& me, const std::string& runId, Done done);
    Response RunStatus(const Player* me, const std::string& runId);
    Response Touches(const std::string& runId);
    Response Top(const Request& req, const Player* me, const std::string& level);
    Response Overall(const Request& req, const Player* me);
    Response MyRanks(const Player& me);
    Response GetSave(const Player& me);
    Response PutSave(const Request& req, const Player& me);
    // Replays a claimed run and records the verdict; `done` may be empty.
    void Verify(Run run, Done done);
    std::string CachedTop(const std::string& key, int n, const std::function<std::string()>& make);
    void Forget(const std::string& level);

    Store& store_;
    ApiConfig config_;
    RateLimiter byAddress_, byToken_, submits_;
    std::mutex cacheMutex_;
    struct Cached {
        long long expiresMs;
        std::string body;
    };
    std::map<std::string, Cached> cache_;
    Verifier verifier_;
};

Response Json(int status, const std::string& body);
Response Error(int status, const std::string& code, const std::string& message);

}  // namespace harbour
