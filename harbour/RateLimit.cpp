/*
 * Refills a key's bucket by the time passed since its last use, then takes one token or reports
 * the wait, all under one mutex.
 */
#include "harbour/RateLimit.h"

#include <algorithm>
#include <cmath>

namespace harbour {

bool RateLimiter::Take(const std::string& key, long long nowMs, int& retryAfter) {
    retryAfter = 0;
    if (rate_ <= 0) return true;
    std::lock_guard lock(mutex_);
    if (nowMs - lastSweepMs_ > 60000 || buckets_.size() > 100000) {
        // Forget every bucket that has refilled: it holds nothing worth keeping.
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            const double t = it->second.tokens + (nowMs - it->second.lastMs) / 1000.0 * rate_;
            it = t >= burst_ ? buckets_.erase(it) : std::next(it);
        }
        lastSweepMs_ = nowMs;
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
    Bucket& b = it->second;
    if (!fresh) {
        // A clock that steps back adds nothing, and a long pause never fills beyond burst_.
        b.tokens = std::min(burst_, b.tokens + std::max(0LL, nowMs - b.lastMs) / 1000.0 * rate_);
        b.lastMs = nowMs;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    // With 0.2 tokens at 0.5 per second, 0.8 / 0.5 = 1.6 rounds up to 2 seconds.
    retryAfter = std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / rate_)));
    return false;
}

}  // namespace harbour
