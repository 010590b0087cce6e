#pragma once
// --- FlyCoin and CoinBase: the burst of small coins when a coin is hit
// 15 particles are born over a few frames; each spurts up, drifts sideways
// and falls until it is 10 ... 99 units below where it started. The burst
// removes itself when the last particle has fallen away.
#include <string>

#include "foundation/BaseSprite.h"
#include "foundation/IntervalTimer.h"
#include "platform/Handle.h"

class FlyCoin : public BaseSprite {
    BROADSIDE_HANDLERS(FlyCoin, BaseSprite, Handler("ShowCoin", &FlyCoin::ShowCoin));

public:
    std::string TimerLink{IntervalTimer::kTemplateName};
    std::string Coin;                 // particle template
    platform::Ref<IntervalTimer> PopTimer;
    int maxCoin = 15;
    int CurrCoin = 0;
    float Tmp_x = 0, Tmp_y = 0;
    int c_num = 0;
    std::string Pos_Type;             // "flash" = design coordinates

    void init(float init_x, float init_y, const std::string& posType);
    void ShowCoin();
    // A particle has fallen away.
    void ParticleDone();
    void Dispose() override;
};

class CoinBase : public BaseSprite {
    BROADSIDE_HANDLERS(CoinBase, BaseSprite, Handler("UpdatePostion", &CoinBase::UpdatePostion));

public:
    platform::Ref<FlyCoin> Home;
    float r_y = 0, a_y = 0, r_x = 0, b_y = 0;

    void init(float init_x, float init_y, const std::string& posType);
    void UpdatePostion();
    void Dispose() override { BaseSprite::Dispose(); }
};
