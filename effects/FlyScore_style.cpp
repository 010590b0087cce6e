/*
 * Flies a score number along a random curve and reports its arrival. init fixes the curve, the
 * duration and the exact end point, then starts the timer; OnMoveFonting turns each "Percent" into
 * a position, and OnMoveFontComplete finishes the flight.
 */
#include "effects/FlyScore_style.h"

#include <algorithm>

#include "effects/PopScore_style.h"
#include "foundation/Events.h"
#include "platform/Engine.h"

void FlyScore_style::init(int score, platform::Vec3 b_pos, platform::Vec3 e_pos, const platform::Params& Para2) {
    Score = score;
    // A display assigned before init is kept; the child is only the fallback.
    if (Txt.IsEmpty())
        if (platform::GameObject* t = gameObject().FindChild("Txt")) Txt = t->ref();
    ShowNumberOn(Txt, score);

    const float maxTime = Para2.GetFloat("maxTime", 1);
    const float delay = Para2.GetFloat("delay", 0);
    const float T = effects_detail::FlightTime(b_pos, e_pos, maxTime);
    flightTime_ = T;
    end_ = {e_pos.x, e_pos.y, 0};

    platform::Random& rnd = engine().decorRandom();
    flight_.Init(b_pos, e_pos, 1.02f, 0.2f, rnd);

    if (!moving2) {
        if (IntervalTimer* timer = IntervalTimer::Create(gameObject(), TimerLink)) moving2 = timer->SelfRef<IntervalTimer>();
    }
    // Placed at once, because with a delay the number would otherwise wait for its first tick
    // wherever it was created.
    gameObject().SetPosition({b_pos.x, b_pos.y, 0});
    if (IntervalTimer* timer = moving2.Get()) {
        // A second init reuses the timer, so its earlier loop is cleared before the new one
        // starts.
        timer->ClearInterval();
        platform::Params update{{"angle", rnd.Range(0.0f, 2.0f)}, {"c_size", false}, {"c_alpha", false}, {"c_rotation", false}};
        timer->StartIntervalLoopInTimer("OnMoveFonting", std::move(update), objectRef(), "OnMoveFontComplete",
                                        std::nullopt, T, delay);
    }
}

void FlyScore_style::OnMoveFonting(const platform::Params& Para) {
    gameObject().SetPosition(flight_.At(Para.GetFloat("Percent", 0)));
}

void FlyScore_style::OnMoveFontComplete() {
    if (IntervalTimer* timer = moving2.Get()) timer->ClearInterval();
    // Uses the stored end rather than the curve, so the conversion through design units leaves no
    // rounding error.
    gameObject().SetPosition(end_);
    gameObject().SetLocalScale({MaxScale, MaxScale, MaxScale});
    if (IntervalTimer* timer = moving2.Get()) timer->Dispose();
    dispatchEvent(GameEvent::FLY_SCORE_END, FlyEvent(Score));
    Dispose();
}
