#pragma once
// --- BoomEffect
// One bomb blast: for 11 handler steps it grows (BombWidth) and every ball of
// every chain within reach of its centre pops, pays 10 points and leaves its
// chain. When it ends, the chain that set it off looks for gaps to close.
#include <array>

#include "foundation/BaseSprite.h"

class MainPage;

class BoomEffect : public BaseSprite {
    BROADSIDE_HANDLERS(BoomEffect, BaseSprite, Handler("DoEnterFrame", &BoomEffect::DoEnterFrame));

public:
    MainPage* rootMovie = nullptr;
    int ballLineIndex = 0;
    std::array<float, 15> BombWidth{0, 60, 90, 110, 125, 140, 150, 165, 170, 180, 150, 140, 130, 100, 80};
    int GoTimes = 0;
    float xx = 0, yy = 0;

    static constexpr int kSteps = 11;
    static constexpr int kPointsPerBall = 10;

    void init(MainPage* _rootMovie, int LineIndex, float x, float y);
    void DoEnterFrame();
    void Dispose() override;
};
