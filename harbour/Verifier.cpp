/*
 * Replays a recorded run in a simulator and reads off its result, and runs queued jobs one by one
 * on a worker thread. Post() adds a job and wakes Loop(), which takes jobs in arrival order and
 * runs each without holding the lock, so posting can go on meanwhile. Stop() sets a flag that
 * refuses further jobs; the worker leaves only once the queue is empty.
 */
#include "harbour/Verifier.h"

#include <sstream>

#include "gameplay/Level.h"
#include "gameplay/LevelStars.h"
#include "gameplay/MainPage.h"
#include "play/Simulator.h"

namespace harbour {

Replay ReplayRun(const std::string& level, unsigned long long seed, int fps,
                 const std::vector<touchlog::TouchEvent>& touches, double limitSeconds) {
    Replay out;
    sim::Options o;
    o.level = level;
    o.seed = seed;
    o.fps = fps;
    o.seconds = limitSeconds;
    sim::Simulator s(o);
    s.SetInput(touches);
    std::ostringstream lines;
    std::string error;
    if (s.Run(lines, error) != sim::Simulator::Status::Ok || !s.page() || !s.page()->level) {
        out.outcome = "failed";
        return out;
    }
    const Level& l = *s.page()->level;
    out.outcome = s.outcome();
    out.points = l.levelPoints;
    out.frames = s.frames();
    // Counted from frames, not from the wall clock: 90 frames at 60 fps are 1.5 seconds.
    out.seconds = static_cast<double>(s.frames()) / fps;
    out.stars = out.outcome == "won" ? LevelStars::ForWin(l.levelPoints, static_cast<long long>(l.stopScore)) : 0;
    return out;
}

Verifier::Verifier(size_t capacity) : capacity_(capacity), worker_([this] { Loop(); }) {}

Verifier::~Verifier() { Stop(); }

bool Verifier::Post(Work job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= capacity_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

size_t Verifier::Queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void Verifier::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A second Stop(), such as the destructor's after an explicit one, finds nothing left to join.
    if (worker_.joinable()) worker_.join();
}

void Verifier::Loop() {
    for (;;) {
        Work job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and every accepted run is done
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job();
    }
}

}  // namespace harbour
