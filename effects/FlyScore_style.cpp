#include "effects/FlyScore_style.h"

#include <algorithm>
#include <cmath>

#include "effects/PopScore_style.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/Events.h"
#include "platform/Engine.h"

void FlyScore_style::init(int score, platform::Vec3 b_pos, platform::Vec3 e_pos, const platform::Params& Para2) {
    Score = score;
    if (Txt.IsEmpty())
        if (platform::GameObject* t = gameObject().FindChild("Txt")) Txt = t->ref();
    ShowNumberOn(Txt, score);

    const float maxTime = Para2.GetFloat("maxTime", 1);
    const float delay = Para2.GetFloat("delay", 0);
    const float dx = e_pos.x - b_pos.x, dy = e_pos.y - b_pos.y;
    float T = maxTime * std::sqrt(dx * dx + dy * dy) * 0.25f;
    if (T < 0.4f) T = 0.4f;
    if (T > maxTime) T = maxTime;
    flightTime_ = T;
    end_ = {e_pos.x, e_pos.y, 0};

    const float bx = CoordinateSystem::SceneXToFlashX(b_pos.x * 100), by = CoordinateSystem::SceneYToFlashY(b_pos.y * 100);
    const float ex = CoordinateSystem::SceneXToFlashX(e_pos.x * 100), ey = CoordinateSystem::SceneYToFlashY(e_pos.y * 100);
    platform::Random& rnd = engine().random();
    const float rx = rnd.Range(-0.2f, 0.2f), ry = rnd.Range(-0.2f, 0.2f);
    spX.InitSpline(bx, ex + (bx - ex) * (1.02f + rx), ex);
    spY.InitSpline(by, ey + (by - ey) * (1.04f + ry), ey);

    if (!moving2) {
        if (IntervalTimer* timer = IntervalTimer::Create(gameObject(), TimerLink)) moving2 = timer->SelfRef<IntervalTimer>();
    }
    gameObject().SetPosition({b_pos.x, b_pos.y, 0});
    if (IntervalTimer* timer = moving2.Get()) {
        timer->ClearInterval();
        platform::Params update{{"angle", rnd.Range(0.0f, 2.0f)}, {"c_size", false}, {"c_alpha", false}, {"c_rotation", false}};
        timer->StartIntervalLoopInTimer("OnMoveFonting", std::move(update), objectRef(), "OnMoveFontComplete",
                                        std::nullopt, T, delay);
    }
}

void FlyScore_style::OnMoveFonting(const platform::Params& Para) {
    const float p = Para.GetFloat("Percent", 0);
    const float x = CoordinateSystem::FlashXToSceneX(spX.getPoint(p)) / 100;
    const float y = CoordinateSystem::FlashYToSceneY(spY.getPoint(p)) / 100;
    gameObject().SetPosition({x, y, 0});
}

void FlyScore_style::OnMoveFontComplete() {
    if (IntervalTimer* timer = moving2.Get()) timer->ClearInterval();
    gameObject().SetPosition(end_);
    gameObject().SetLocalScale({MaxScale, MaxScale, MaxScale});
    if (IntervalTimer* timer = moving2.Get()) timer->Dispose();
    dispatchEvent(GameEvent::FLY_SCORE_END, FlyEvent(Score));
    Dispose();
}
