/*
 * Reduces a running level to one number by feeding its fields to a hash in a fixed order. The
 * order and choice of fields are part of the result: adding, dropping or moving an Add call
 * changes every hash and breaks comparison with stored lists. Nothing in the level is changed.
 */
#include "gameplay/LevelHash.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/PowerBall.h"
#include "gameplay/coinScript.h"

namespace {

// FNV-1a over the bytes of plain numbers, floats by their bit pattern so a
// last-digit drift shows.
class Hasher {
public:
    void Add(uint64_t v) {
        // Bytes are taken from the lowest up by shifting, so the result does not depend on the
        // machine's byte order.
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xff;
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(int64_t v) { Add(static_cast<uint64_t>(v)); }
    // Widened with its sign first, so an int of -1 hashes like a 64-bit -1.
    void Add(int v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    void Add(bool v) { Add(static_cast<uint64_t>(v)); }
    // Equal values can still hash differently: 0.0 and -0.0 have different bits.
    void Add(float v) {
        uint32_t bits = 0;   // std::bit_cast is missing from the browser build's library
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void AddBall(Hasher& h, const Ball* ball) {
    // The presence flag goes in first, so an empty reference leaves its own mark.
    h.Add(ball != nullptr);
    if (!ball) return;
    h.Add(ball->ballColor());
    h.Add(ball->powerUp.Get() != nullptr);
    h.Add(ball->waypoint);
    h.Add(ball->x());
    h.Add(ball->y());
}

}  // namespace

uint64_t HashLevelState(const Level& level) {
    Hasher h;
    h.Add(static_cast<int64_t>(level.ticks));
    h.Add(level.levelPoints);
    h.Add(level.gamePoints);
    h.Add(level.reachedScoreStop);
    h.Add(level.loseLevel);
    h.Add(level.youWin);
    h.Add(level.chainBonus);
    h.Add(level.activeCannonIndex);
    for (const auto& line : level.ballLines) {
        // Each list's length precedes its items, so a ball moving between lists changes the hash.
        h.Add(static_cast<int>(line->balls.size()));
        for (const auto& ref : line->balls) AddBall(h, ref.Get());
        h.Add(static_cast<int>(line->pushBalls.size()));
        for (const PushEntry& shot : line->pushBalls) {
            AddBall(h, shot.ball.Get());
            h.Add(shot.hitIndex);
        }
        h.Add(static_cast<int>(line->snapBalls.size()));
        for (const SnapEntry& gap : line->snapBalls) {
            h.Add(gap.front);
            h.Add(gap.behind);
            h.Add(gap.target);
        }
        h.Add(line->combo);
        h.Add(line->slowDownBallEffectOn);
        h.Add(line->backupBalls);
    }
    for (const auto& ref : level.cannons) {
        const Connon* cannon = ref.Get();
        h.Add(cannon != nullptr);
        if (!cannon) continue;
        h.Add(cannon->rotation());
        h.Add(cannon->Out);
        AddBall(h, cannon->ball.Get());
    }
    const coinScript* coin = level.coin.Get();
    h.Add(coin != nullptr);
    if (coin) {
        h.Add(coin->x());
        h.Add(coin->y());
    }
    return h.value();
}

long FirstDrift(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    // With no difference in the shared part, lists of 3 and 5 entries give 3.
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}
