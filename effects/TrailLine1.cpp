/*
 * Moves a glowing head along a random curve using two objects. TrailLine1 owns the curve and the
 * timer, while the visible TrailLine_style is created beside it under the same parent. That
 * separation lets the mover dispose of itself on arrival while the line stays for another half
 * second. TrailLine1::init must run first, since it creates the line, the curve and the timer that
 * the two callbacks rely on.
 */
#include "effects/TrailLine1.h"

#include <cmath>

#include "effects/Effect_starDis.h"
#include "foundation/CoordinateSystem.h"
#include "platform/Engine.h"

// --- TrailLine_style

void TrailLine_style::init() {
    // A repeated call keeps the existing head, and without the template the line simply has none.
    if (!TrailHeadObj.IsEmpty() || !engine().templates().Has(TrailHead_link)) return;
    TrailHeadObj = engine().templates().Instantiate(TrailHead_link, &gameObject()).ref();
}

void TrailLine_style::ChangePos(float pox, float poy) { gameObject().SetPosition({pox, poy, 0}); }

void TrailLine_style::SetHeadEulerAngles(float angle) {
    if (platform::GameObject* h = TrailHeadObj.Get()) h->SetRotation(angle);
}

void TrailLine_style::ReadyToDispose() {
    // Lets only the first call schedule the removal.
    if (disposing_) return;
    disposing_ = true;
    const platform::ObjectRef self = objectRef();
    const platform::ObjectRef headRef = TrailHeadObj;
    // The callback captures handles instead of `this` and looks both up again, since either object
    // may vanish during the wait. Half a second also outlasts the 0.35 s lifetime set for the glow
    // sparks.
    engine().Wait(self, 0.5, [self, headRef] {
        if (platform::GameObject* h = headRef.Get()) h->scene().Destroy(h);
        if (platform::GameObject* o = self.Get()) o->scene().Destroy(o);
    });
}

void TrailLine_style::CreateDisStar(float tmp_x, float tmp_y, float pow_add) {
    if (!engine().templates().Has(StarDis_link)) return;
    platform::GameObject& o = engine().templates().Instantiate(StarDis_link, gameObject().parent());
    o.SetPosition({tmp_x, tmp_y, 0});
    // A Scale_Cha of 0.001 holds the shrinking near 0.02 a tick, so a spark starting at 0.25 lasts
    // about a dozen ticks.
    if (auto* spark = o.GetComponent<Effect_starDis>())
        spark->init(platform::Params{{"Type", 1}, {"ShowPer", 0}, {"Scale_Cha", 0.001f}, {"power_direct", 1},
                                     {"power_add", pow_add}});
}

// --- TrailLine1

void TrailLine1::init(platform::Vec3 b_pos, platform::Vec3 e_pos) {
    if (engine().templates().Has(TrailLine_Link)) {
        platform::GameObject& line = engine().templates().Instantiate(TrailLine_Link, gameObject().parent());
        TrailLine_style* style = line.GetComponent<TrailLine_style>();
        // A template registered without the component still works, because it is added here.
        if (!style) style = line.AddComponent<TrailLine_style>();
        style->init();
        style->ChangePos(b_pos.x, b_pos.y);
        TrailLineObj = style->SelfRef<TrailLine_style>();
    }
    // Seeds the heading with the start point, so the first angle is measured from there.
    old_x = b_pos.x;
    old_y = b_pos.y;

    // With a maximum of 1 s, ways up to 1.6 scene units take 0.4 s and ways from 4 units on take
    // the full second.
    const float T = effects_detail::FlightTime(b_pos, e_pos, 1);
    flightTime_ = T;

    platform::Random& rnd = engine().decorRandom();
    // The wide spread puts the x control anywhere from 0.55 to 1.55 of the way back from the end:
    // between 45 % along the way and 55 % behind the start. This must come before getPoint(1) is
    // read below.
    flight_.Init(b_pos, e_pos, 1.05f, 0.5f, rnd);

    // The end in design units, for the complete call.
    platform::Params update{{"endX", flight_.x.getPoint(1)}, {"endY", flight_.y.getPoint(1)},
                            {"angle", rnd.Range(0.0f, 2.0f)}, {"c_size", false}, {"c_alpha", false},
                            {"c_rotation", false}};
    if (!moving2) {
        if (IntervalTimer* timer = IntervalTimer::Create(gameObject(), TimerLink)) {
            timer->ClearInterval();
            moving2 = timer->SelfRef<IntervalTimer>();
        }
    }
    if (IntervalTimer* timer = moving2.Get())
        timer->StartIntervalLoopInTimer("OnMoveFonting", std::move(update), objectRef(), "OnMoveFontComplete",
                                        std::nullopt, T, 0);
}

void TrailLine1::OnMoveFonting(const platform::Params& Para) {
    const platform::Vec3 at = flight_.At(Para.GetFloat("Percent", 0));
    const float x = at.x, y = at.y;
    TrailLine_style* line = TrailLineObj.Get();
    if (line) line->ChangePos(x, y);
    // The head turns on every second tick only, and old_x and old_y stay put in between, so the
    // angle spans two ticks of movement. A step of (1, 1) gives 45 degrees.
    if (++tmpNum % 2 == 0) {
        if (line) line->SetHeadEulerAngles(std::atan2(y - old_y, x - old_x) * 57.29578f);
        old_x = x;
        old_y = y;
    }
}

void TrailLine1::OnMoveFontComplete(const platform::Params& Para) {
    if (IntervalTimer* timer = moving2.Get()) timer->ClearInterval();
    if (TrailLine_style* line = TrailLineObj.Get()) {
        // The division by 100 undoes the factor of 100 that FlightCurve::Init applies before
        // converting.
        line->ChangePos(CoordinateSystem::FlashXToSceneX(Para.GetFloat("endX")) / 100,
                        CoordinateSystem::FlashYToSceneY(Para.GetFloat("endY")) / 100);
        line->ReadyToDispose();
    }
    if (IntervalTimer* timer = moving2.Get()) timer->Dispose();
    Dispose();
}

void TrailLine1::Dispose() {
    // Only lets go of the line; its removal is left to the wait started by ReadyToDispose.
    TrailLineObj = nullptr;
    Sprite::Dispose();
}
