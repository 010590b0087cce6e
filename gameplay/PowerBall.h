#pragma once
// --- PowerBall
// The power-up marker a ball can carry: a child of its ball, so it moves with
// it. Three kinds: "BackwardsBall" (art 0), "BoomBall" (art 1) and
// "SlowDownBall" (art 2); the effect starts when the ball bursts (BallLine).
#include <array>
#include <string>

#include "foundation/BaseSprite.h"

class PowerBall : public BaseSprite {
    BROADSIDE_NO_HANDLERS(PowerBall, BaseSprite)
public:
    static constexpr const char* kBackwards = "BackwardsBall";
    static constexpr const char* kBoom = "BoomBall";
    static constexpr const char* kSlowDown = "SlowDownBall";
    // The kind of a roll of 0 ... 2.
    static const char* KindOf(int roll);

    std::array<std::string, 3> Bouns_link;  // art template per kind
    std::string Type;
    float addTime = 0;       // stopwatch ms when placed
    bool goAway = false;     // on the track for 20000 ms
    platform::ObjectRef bg;

    // Stores the kind and, the first time, makes its art (an unknown kind gets none).
    void init(const std::string& type);
    void Dispose() override;
};
