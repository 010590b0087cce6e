#pragma once
// --- Store: what the harbour keeps, over a small pool of connections
// Players, runs, each player's best per level, cloud saves. Thread-safe: each
// call takes a connection from the pool for its duration.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "harbour/Db.h"

namespace harbour {

struct Player {
    std::string id, tokenHash, name;
};

enum class RunState { Open = 0, Claimed = 1, Verified = 2, Rejected = 3 };

struct Run {
    std::string id, player, level;
    unsigned long long seed = 0;
    int rules = 0;
    long long startedMs = 0;
    RunState state = RunState::Open;
    int fps = 60;
    std::string outcome, verdict, touchLog, claimOutcome;
    long long points = 0, claimPoints = 0, submittedMs = 0;
    int stars = 0;
    double seconds = 0;
};

struct Entry {
    long long rank = 0;
    std::string player, name, run;
    long long points = 0;
    int stars = 0;
    double seconds = 0;
};

struct Save {
    long long version = 0;
    std::string stars, scores;
};

class Store {
public:
    // `where`: a SQLite file or a postgresql:// address; `connections` kept open.
    Store(const std::string& where, int connections);
    const char* Engine() const { return engine_; }

    void AddPlayer(const Player& p, long long nowMs);
    std::optional<Player> FindPlayer(const std::string& id);
    void SetName(const std::string& id, const std::string& name);

    void AddRun(const Run& r);
    std::optional<Run> FindRun(const std::string& id);
    // Marks an open run as submitted with its log; false if it was not open
    // (already submitted) or not the player's.
    bool ClaimRun(const std::string& id, const std::string& player, int fps, const std::string& touchLog,
                  const std::string& claimOutcome, long long claimPoints, long long nowMs);
    // The replay's verdict; a won run also competes for the player's best.
    void Finish(const Run& run, bool ranked, long long nowMs);
    std::vector<std::string> PendingRuns();

    std::vector<Entry> Top(const std::string& level, int n, int offset = 0);
    std::optional<Entry> RankOf(const std::string& level, const std::string& player);
    std::vector<Entry> OverallTop(int n, int offset = 0);
    std::optional<Entry> OverallRankOf(const std::string& player);
    std::vector<std::pair<std::string, Entry>> BestOf(const std::string& player);

    std::optional<Save> GetSave(const std::string& player);
    // Stores `next` if the stored version is still `expected` (0: none yet);
    // false when another device got there first.
    bool PutSave(const std::string& player, long long expected, const Save& next);

private:
    struct Lease;
    template <typename F>
    auto With(F&& f);

    const char* engine_ = "sqlite";
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Db>> idle_;
};

}  // namespace harbour
