#pragma once
// --- Effect_RowBomb: a row (or column) blast
// A stretched flash grows along its row over 0.4 s (a back curve with a
// little overshoot) and fades over the last 40 %, throwing one spark a frame
// outwards along the row; then the blast removes itself. The sparks are made
// beside the blast (children of its parent), so they finish their flight.
#include <string>

#include "foundation/IntervalTimer.h"
#include "foundation/Sprite.h"
#include "platform/Handle.h"

class Effect_RowBomb : public Sprite {
    BROADSIDE_HANDLERS(Effect_RowBomb, Sprite,
        Handler("OnMoveFonting", &Effect_RowBomb::OnMoveFonting),
        Handler("OnMoveFontComplete", &Effect_RowBomb::OnMoveFontComplete))
public:
    std::string StarDis_link = "Effect_starDis";
    std::string TimerLink{IntervalTimer::kTemplateName};
    std::string RowBomb_BG_link = "RowBomb_BG";
    platform::Ref<IntervalTimer> moving2;
    platform::ObjectRef RowBomb_BG_Obj;
    float MaxScaleX = 2, MaxScaleY = 1.2f;
    float InitScaleX = 0.5f, InitScaleY = 1;
    int Bomb_direct = 1;            // 1 along a row, 2 along a column

    void init(int Direct);
    // A spark at (tmp_x, tmp_y) flying along the blast by pow_add a tick.
    void CreateDisStar(float tmp_x, float tmp_y, float pow_add);
    // The back curve with overshoot 1.
    static float easeOutBack(float start, float end, float value);
    void OnMoveFonting(const platform::Params& Para);
    void OnMoveFontComplete();
    void Dispose() override;
};
