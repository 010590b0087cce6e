#pragma once
// --- Token buckets, one per key (a player's id, a client address)
// Each bucket holds up to `burst` requests and refills at `perSecond`. Old
// buckets are forgotten once full again, so a flood of addresses cannot grow
// the table without end. A rate of 0 turns the limit off.
#include <mutex>
#include <string>
#include <unordered_map>

namespace harbour {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}
    // Takes one request from `key`'s bucket at time `nowMs`; false when empty.
    // `retryAfter` gets the whole seconds until one is back.
    bool Take(const std::string& key, long long nowMs, int& retryAfter);

private:
    struct Bucket {
        double tokens;
        long long lastMs;
    };
    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    long long lastSweepMs_ = 0;
};

}  // namespace harbour
