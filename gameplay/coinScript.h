#pragma once
// --- coinScript: the coin on the map
// Put on one of the map's coin places now and then; a shot that touches it
// pays 400. It shrinks away after 30 s, or grows and fades when hit, and is
// removed when that animation ends (HideCompleted).
#include <string>

#include "foundation/BaseSprite.h"

class Level;

class coinScript : public BaseSprite {
    BROADSIDE_HANDLERS(coinScript, BaseSprite, Handler("HideCompleted", &coinScript::HideCompleted));

public:
    std::string Coin_link;
    platform::ObjectRef ConinObj;
    float addTime = 0;          // stopwatch ms when the coin appeared
    Level* Tmp_level = nullptr;

    void init();
    // "coinTimeout": shrink away; "hitCoin": grow and fade. Other labels do nothing.
    void gotoAndPlay(const std::string& Frame);
    void HideCompleted();
    void Dispose() override;
};
