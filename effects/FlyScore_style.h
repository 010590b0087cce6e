#pragma once
// --- FlyScore_style: a score number that flies to a point
// The number swings slightly away from its target and then flies to it
// along a curve, in 0.4 s up to `maxTime` (longer for longer ways); on
// arrival it dispatches GameEvent::FLY_SCORE_END with a FlyEvent carrying
// the score, and removes itself.
#include <string>

#include "effects/EffectSpline.h"
#include "foundation/IntervalTimer.h"
#include "foundation/Sprite.h"
#include "platform/Handle.h"
#include "platform/Types.h"
#include "platform/Value.h"

class FlyScore_style : public Sprite {
    BROADSIDE_HANDLERS(FlyScore_style, Sprite,
        Handler("OnMoveFonting", &FlyScore_style::OnMoveFonting),
        Handler("OnMoveFontComplete", &FlyScore_style::OnMoveFontComplete))
public:
    std::string TimerLink{IntervalTimer::kTemplateName};
    platform::ObjectRef Txt;        // the number display (default: the child "Txt")
    float MaxScale = 0.8f;          // scale on arrival
    int Score = 0;

    // Flies `score` from b_pos to e_pos (scene units). Keys of Para2:
    // "maxTime" (default 1), "delay" (default 0).
    void init(int score, platform::Vec3 b_pos, platform::Vec3 e_pos, const platform::Params& Para2);
    void OnMoveFonting(const platform::Params& Para);
    void OnMoveFontComplete();

    float FlightTime() const { return flightTime_; }

private:
    platform::Ref<IntervalTimer> moving2;
    effects_detail::FlightCurve flight_;
    platform::Vec3 end_{};
    float flightTime_ = 0;
};
