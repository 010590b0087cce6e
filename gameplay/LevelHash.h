#pragma once
// --- A fingerprint of a running level
// One 64-bit hash of everything a level tick moves: points, the state flags,
// every chain's balls (colour, marker, waypoint), shots in flight and gaps
// waiting to close, the cannons (turn, loaded colour, position) and the coin.
// Replays compare it tick by tick, so a run that drifts from its recording
// says at which tick it parted, not only that the end differs.
#include <cstdint>
#include <vector>

class Level;

uint64_t HashLevelState(const Level& level);

// The first index at which two per-tick hash lists differ (a list that ends
// early differs where it ends); -1 when they are the same.
long FirstDrift(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);
