#pragma once
// --- Verifier: replays submitted runs with the game's own rules
// The harbour records only what a replay gives: points, stars and game time.
// The game keeps its state in class-wide facades, so one process replays one
// run at a time, on one worker thread; more verification means more harbour
// processes (they share a PostgreSQL database).
//
// The queue is bounded: a full queue refuses new runs (the API answers 503
// with Retry-After) rather than letting waits grow without end. Stop() lets
// the worker finish every run already accepted.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/TouchLog.h"

namespace harbour {

struct Replay {
    std::string outcome = "running";  // "won", "lost", "running" (stopped at the limit), "failed"
    long long points = 0;
    int stars = 0;
    double seconds = 0;  // game time the replay ran
    long long frames = 0;
};

// Plays `touches` on `level` with `seed` at `fps` virtual frames a second,
// for at most `limitSeconds` of game time.
Replay ReplayRun(const std::string& level, unsigned long long seed, int fps,
                 const std::vector<touchlog::TouchEvent>& touches, double limitSeconds);

class Verifier {
public:
    using Work = std::function<void()>;
    explicit Verifier(size_t capacity);
    ~Verifier();

    // Queues a job; false when the queue is full or stopping.
    bool Post(Work job);
    size_t Queued() const;
    size_t capacity() const { return capacity_; }
    // Refuses new jobs, finishes the queued ones, joins the worker.
    void Stop();

private:
    void Loop();
    size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Work> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace harbour
