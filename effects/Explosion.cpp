/*
 * Explosion moves a quarter-size texture window over its sheet, while two small helpers remove
 * their objects after a delay or on a call by name. Start has to run before LateUpdate, since it
 * sets the window size and keeps the height that the tumble scales.
 */
#include "effects/Explosion.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"

void Explosion::Start() {
    if (auto* r = gameObject().GetComponent<platform::SpriteRenderer>()) r->SetTextureScale(0.25f, 0.25f);
    baseScaleY_ = gameObject().localScale().y;
}

void Explosion::LateUpdate() {
    const double now = engine().Now();
    if (now > nextFire && !end) {
        if (y <= 3) {
            if (auto* r = gameObject().GetComponent<platform::SpriteRenderer>())
                r->SetTextureOffset(static_cast<float>(x) * 0.25f, static_cast<float>(y) * 0.25f);
            if (++x == 4) {
                x = 0;
                ++y;
            }
            // The next due time counts from now, so a slow frame delays the tiles and skips none.
            nextFire = now + speed;
        }
        // After tile (3, 3) the counters stand at x = 0, y = 4, so this holds in the pass that
        // showed the last tile.
        if (x == 0 && y == 4) {
            end = true;
            scene().Destroy(&gameObject());
            return;
        }
    }
    if (rotate) {
        // A turn about the x axis, seen head-on by the orthographic camera, is
        // a vertical squash by the cosine of the angle.
        tumble_ = std::fmod(tumble_ + 2.0f, 360.0f);
        platform::Vec3 s = gameObject().localScale();
        s.y = baseScaleY_ * std::cos(tumble_ * 0.017453292f);
        gameObject().SetLocalScale(s);
    }
}

void RemoveExplision::Awake() {
    const platform::ObjectRef self = objectRef();
    engine().Wait(self, 1.5, [self] {
        if (platform::GameObject* o = self.Get()) o->scene().Destroy(o);
    });
}

void RemoveScript::Dispose() {
    if (!gameObject().destroyed()) scene().Destroy(&gameObject());
}
