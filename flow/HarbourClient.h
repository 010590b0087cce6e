#pragma once
// --- HarbourClient: the game's side of a harbour (online leaderboards and
// cloud saves in which every score is proven by replaying its run)
// Used only when the setting "HarbourHost" names one (for example
// "http://127.0.0.1:8080"); the browser page served by a harbour uses its
// own origin. Everything is asynchronous through platform::HttpClient, whose
// answers arrive on the game thread; a harbour that cannot be reached changes
// nothing in the game.
//
// Kept in the preference store: "HarbourToken" (this device's player), and
// "HarbourQueue", the runs finished while the harbour could not be reached,
// one JSON object a line, each submitted at the next Flush. A run started
// offline has no server seed: it is kept as unranked and never submitted.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/Services.h"

class HarbourClient {
public:
    struct Ticket {
        std::string run;               // "" when the run was started offline (unranked)
        unsigned long long seed = 0;   // the random seed to play the level on
    };
    struct Finished {
        std::string level;
        Ticket ticket;
        std::string touches;           // the touch log's text
        std::string outcome;           // "won" or "lost"
        long long points = 0;
        int fps = 60;
    };
    struct Entry {
        long long rank = 0, points = 0;
        int stars = 0;
        std::string name, run, player;
    };
    struct Board {
        bool ok = false;
        std::vector<Entry> top;
        std::optional<Entry> you;
    };
    struct Watch {
        bool ok = false;
        std::string level, touches;
        unsigned long long seed = 0;
        int rules = 0, fps = 60;
        long long points = 0;
    };

    HarbourClient(platform::HttpClient& http, platform::PreferenceStore& prefs, platform::Log& log, std::string host);

    const std::string& host() const { return host_; }
    bool hasPlayer() const;

    // Makes this device's player if it has none (its token kept in the store).
    void Connect(std::function<void(bool ok)> done);
    // A server seed for a new run of `level`; offline, a ticket without a run.
    void StartRun(const std::string& level, unsigned long long offlineSeed, std::function<void(Ticket)> done);
    // Submits a finished run; one the harbour could not be reached for is
    // queued. `done` gets the harbour's status (0 when queued or unranked)
    // and its answer.
    void Submit(const Finished& run, std::function<void(int status, const std::string& body)> done);
    // Submits the queued runs; those still unreachable stay queued.
    void Flush(std::function<void(int submitted)> done);
    size_t Queued() const;
    size_t Unranked() const;

    void Top(const std::string& level, std::function<void(Board)> done);   // level "" = overall
    void WatchRun(const std::string& run, std::function<void(Watch)> done);
    // Sends this device's star and score lists and gets the merged ones
    // (the higher per level) back.
    void SyncSave(const std::string& stars, const std::string& scores,
                  std::function<void(bool ok, std::string stars, std::string scores)> done);

    static constexpr const char* kTokenKey = "HarbourToken";
    static constexpr const char* kQueueKey = "HarbourQueue";
    static constexpr const char* kUnrankedKey = "HarbourUnranked";
    static constexpr const char* kSaveVersionKey = "HarbourSaveVersion";
    static constexpr size_t kMaxQueued = 50;

private:
    void Call(const std::string& method, const std::string& path, const std::string& body,
              std::function<void(const platform::HttpAnswer&)> done);
    std::string Encode(const Finished& run) const;
    void Enqueue(const std::string& key, const std::string& line);

    platform::HttpClient& http_;
    platform::PreferenceStore& prefs_;
    platform::Log& log_;
    std::string host_;
};
