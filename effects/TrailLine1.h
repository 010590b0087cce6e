#pragma once
// --- Trail lines
// TrailLine1 flies a TrailLine_style (a glowing head, and whatever trail its
// template draws) along a curve from a start to an end point in 0.4 to 1 s,
// turning the head to face its way every second frame; at the end the line
// lingers 0.5 s and is removed. The line object is made beside the flight
// (a child of the flight's parent, not of the flight), so it outlives it.
#include <string>

#include "effects/EffectSpline.h"
#include "foundation/IntervalTimer.h"
#include "foundation/Sprite.h"
#include "platform/Handle.h"
#include "platform/Types.h"
#include "platform/Value.h"

class TrailLine_style : public platform::Component {
    BROADSIDE_NO_HANDLERS(TrailLine_style, platform::Component)
public:
    std::string StarDis_link = "Effect_starDis";
    std::string TrailHead_link = "TrailHead";

    void init();
    void ChangePos(float pox, float poy);
    // The head's rotation about the view axis, degrees (scene convention).
    void SetHeadEulerAngles(float angle);
    // Waits 0.5 s, then removes the head and the line.
    void ReadyToDispose();
    void CreateDisStar(float tmp_x, float tmp_y, float pow_add);

    platform::GameObject* head() const { return TrailHeadObj.Get(); }

private:
    platform::ObjectRef TrailHeadObj;
    bool disposing_ = false;
};

class TrailLine1 : public Sprite {
    BROADSIDE_HANDLERS(TrailLine1, Sprite,
        Handler("OnMoveFonting", &TrailLine1::OnMoveFonting),
        Handler("OnMoveFontComplete", &TrailLine1::OnMoveFontComplete))
public:
    std::string TimerLink{IntervalTimer::kTemplateName};
    std::string TrailLine_Link = "TrailLine_style";

    // Flies from b_pos to e_pos (scene units).
    void init(platform::Vec3 b_pos, platform::Vec3 e_pos);
    void OnMoveFonting(const platform::Params& Para);
    void OnMoveFontComplete(const platform::Params& Para);
    void Dispose() override;

    float FlightTime() const { return flightTime_; }
    platform::Ref<TrailLine_style> Line() const { return TrailLineObj; }

private:
    platform::Ref<IntervalTimer> moving2;
    effects_detail::FlightCurve flight_;
    platform::Ref<TrailLine_style> TrailLineObj;
    float old_x = 0, old_y = 0;
    int tmpNum = 0;
    float flightTime_ = 0;
};
