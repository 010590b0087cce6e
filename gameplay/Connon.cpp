/*
 * Places a cannon, shows whether it is the active one and plays its firing animation. init creates
 * the fire art and the marker once and works out the touch box that hitTest reads. Shoot starts
 * the animation and a timer whose single call to StopShoot puts the art back to rest.
 */
#include "gameplay/Connon.h"

#include "foundation/CoordinateSystem.h"
#include "gameplay/Ball.h"
#include "gameplay/MainPage.h"
#include "platform/Engine.h"

void Connon::init(MainPage* _rootMovie, float p_x, float p_y, float ro) {
    rootMovie = _rootMovie;
    auto& templates = engine().templates();
    if (!ShootObj && !Shoot_Link.empty() && templates.Has(Shoot_Link))
        ShootObj = templates.Instantiate(Shoot_Link, &gameObject()).ref();
    SetFlashPostion(p_x, p_y);
    rotation(ro);
    min_x = p_x - kTouchHalf;
    max_x = p_x + kTouchHalf;
    min_y = p_y - kTouchHalf;
    max_y = p_y + kTouchHalf;
    if (!ActiveIndexObj && !ActiveIndex_link.empty() && templates.Has(ActiveIndex_link)) {
        platform::GameObject* layer = rootMovie ? rootMovie->activeCannonIndicator_l_mc.Get() : nullptr;
        // The marker hangs under the page's indicator layer, not under the cannon, so Dispose has
        // to destroy it separately.
        platform::GameObject& marker = templates.Instantiate(ActiveIndex_link, layer);
        platform::Vec3 p = gameObject().position();
        marker.SetPosition({p.x, p.y, 0});
        if (auto* s = marker.GetComponent<BaseSprite>()) s->visible(false);
        else marker.SetActive(false);
        ActiveIndexObj = marker.ref();
    }
}

void Connon::Active(bool value) {
    _active = value;
    platform::GameObject* marker = ActiveIndexObj.Get();
    if (!marker) return;
    // Same choice as in init: a marker with a BaseSprite is hidden through visible, a plain object
    // through SetActive.
    if (auto* s = marker->GetComponent<BaseSprite>()) {
        if (s->visible() != value) s->visible(value);
    } else if (marker->activeSelf() != value) {
        marker->SetActive(value);
    }
}

void Connon::SetShootParam(int value) {
    if (platform::GameObject* shoot = ShootObj.Get())
        if (auto* anim = shoot->GetComponentInChildren<platform::Animator>()) anim->SetInteger("shoot", value);
}

void Connon::Shoot() {
    SetShootParam(1);
    if (!TimeShoot) {
        if (IntervalTimer* t = IntervalTimer::Create(gameObject(), TimerLink)) {
            t->ClearInterval();
            TimeShoot = t->SelfRef<IntervalTimer>();
        }
    }
    if (IntervalTimer* t = TimeShoot.Get()) {
        // Drops a pending StopShoot, so a second shot gets its full time. The ConnonShoot art
        // needs 7 frames at 20 fps, 0.35 s, which fits into the 0.37 s of kShootTime.
        t->ClearInterval();
        t->StartIntervalOneTime("StopShoot", std::nullopt, objectRef(), kShootTime, 0);
    }
}

void Connon::StopShoot() {
    if (IntervalTimer* t = TimeShoot.Get()) t->ClearInterval();
    SetShootParam(0);
}

bool Connon::hitTest(float xx, float yy) const {
    return xx > min_x && xx < max_x && yy > min_y && yy < max_y;
}

void Connon::Dispose() {
    if (ActiveIndexObj) scene().Destroy(ActiveIndexObj);
    ActiveIndexObj = {};
    // Goes with the cannon whether it is still loaded or already in flight.
    if (Ball* b = ball.Get()) b->Dispose();
    ball = nullptr;
    rootMovie = nullptr;
    BaseSprite::Dispose();
}
