#pragma once
// --- One worker thread taking jobs in order (the curl clients')
// Push queues a job; the worker runs `work` on each in turn, `first` once
// before the first and `last` as the thread ends. Stop drops what is queued,
// raises the stop flag (a transfer in flight watches it through stopping())
// and joins the worker; a job finished after it is the worker's to drop.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::desktop {

template <class Job>
class JobWorker {
public:
    JobWorker() = default;
    ~JobWorker() { Stop(); }
    JobWorker(const JobWorker&) = delete;
    JobWorker& operator=(const JobWorker&) = delete;

    void Start(std::function<void(Job&)> work, std::function<void()> first = {}, std::function<void()> last = {}) {
        thread_ = std::thread([this, work = std::move(work), first = std::move(first), last = std::move(last)] {
            if (first) first();
            for (Job job; Take(job);) work(job);
            if (last) last();
        });
    }
    // False once stopping: the job is dropped.
    bool Push(Job job) {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(job));
        wake_.notify_one();
        return true;
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    const std::atomic<bool>& stopping() const { return stopping_; }

private:
    bool Take(Job& job) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return false;
        job = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace platform::desktop
