/*
 * Touches and key steps both end in Set, which clamps the value, drops it if nothing changed,
 * redraws through Show and only then reports to onChange.
 */
#include "ui/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"

void VolumeSlider::Show(int v) {
    value_ = std::clamp(v, 0, 100);
    const float t = static_cast<float>(value_) / 100.0f;
    if (platform::GameObject* k = knob.Get()) k->SetLocalPosition({(t - 0.5f) * trackWidth, 0, 0});
    if (platform::GameObject* f = fill.Get()) {
        // The fill's picture is pivoted at its left end.
        if (auto* r = f->GetComponent<platform::SpriteRenderer>()) {
            r->size.x = std::max(0.0f, t * trackWidth);
            r->visible = value_ > 0;
        }
    }
}

void VolumeSlider::Set(int v) {
    v = std::clamp(v, 0, 100);
    if (v == value_) return;
    Show(v);
    if (onChange) onChange(value_);
}

// Rounds after adding, so the result lands on a multiple of 10: 73 with a delta of 10 gives 8.3,
// then 8, then 80.
void VolumeSlider::Step(int delta) { Set(static_cast<int>(std::lround((value_ + delta) / 10.0)) * 10); }

void VolumeSlider::FollowTouch() {
    const platform::InputState& in = engine().input();
    const platform::Vec3 world = engine().camera().ScreenToWorld(in.pixelX, in.pixelY);
    const platform::Vec3 local = gameObject().InverseTransformPoint(world);
    // Local x is 0 at the track's centre: 0.35 on a width of 1.4 gives 0.75, so 75.
    const float t = trackWidth > 0 ? local.x / trackWidth + 0.5f : 0;
    Set(static_cast<int>(std::lround(std::clamp(t, 0.0f, 1.0f) * 100)));
}
