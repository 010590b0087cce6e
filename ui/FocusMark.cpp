/*
 * Keeps at most one ring per ObjectRef: Move replaces the old ring with a new child sized and
 * layered after its target, and Update shows or hides that child and pulses its alpha.
 */
#include "ui/FocusMark.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Touch.h"

void FocusMark::Move(platform::Scene& scene, platform::ObjectRef& mark, platform::GameObject* target) {
    platform::GameObject* old = mark.Get();
    // Asking again for the same target keeps the ring, so callers may repeat the call freely.
    if (old && target && old->parent() == target) return;
    if (old) scene.Destroy(old);
    mark = {};
    if (!target) return;
    // As large as the target's picture (else its touch area), with a margin.
    platform::Vec3 size{1, 1, 0};
    const platform::SpriteRenderer* pic = target->GetComponent<platform::SpriteRenderer>();
    std::string layer = "window";
    int order = 0;
    if (pic) {
        size = pic->size;
        layer = pic->sortingLayer;
        order = pic->sortingOrder;
    } else if (const auto* col = target->GetComponent<platform::Collider2D>()) {
        // A circle's box is its diameter: radius 0.5 gives 1 by 1.
        size = col->shape == platform::Collider2D::Shape::Circle
                   ? platform::Vec3{2 * col->radius, 2 * col->radius, 0}
                   : col->size;
        if (const auto* any = target->GetComponentInChildren<platform::SpriteRenderer>()) {
            layer = any->sortingLayer;
            order = any->sortingOrder;
        }
    }
    platform::GameObject& o = scene.Create("FocusMark", target);
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    // Round (or square) things get the round ring.
    const float aspect = size.y > 0 ? size.x / size.y : 1;
    // The ratio decides the ring: 1.2 by 1 is round, 2 by 1 is not. Zero height counts as 1 to
    // avoid a division by zero.
    r->texture = aspect > 0.8f && aspect < 1.25f ? "focus_ring_round" : "focus_ring";
    // The shorter side sets the margin: 2 by 1 gives 0.36, so the ring is 2.36 by 1.36.
    const float margin = 0.3f * std::min(size.x, size.y) + 0.06f;
    r->size = {size.x + margin, size.y + margin, 0};
    r->sortingLayer = layer;
    r->sortingOrder = order + 20;
    // Hidden until the first Update has asked whether keys are in use.
    r->visible = false;
    o.AddComponent<FocusMark>();
    mark = o.ref();
}

void FocusMark::Update() {
    auto* r = gameObject().GetComponent<platform::SpriteRenderer>();
    if (!r) return;
    r->visible = engine().keysInUse();
    // A slow breath so the eye finds it.
    r->color = {1, 1, 1, 0.75f + 0.25f * std::sin(static_cast<float>(engine().Now()) * 5.0f)};
}
