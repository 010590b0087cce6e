/*
 * Plays in two stages, each with its own frame handler. UpdateEffectBegin shrinks the ring, makes
 * the stars it finds missing, moves those that exist and raises the centre star's alpha as the
 * ring closes. When the ring is nearly shut it hands over to UpdateEffectEnd, which fades the
 * centre star and disposes of the effect. NameTable and center hold refs, so a star that has gone
 * is noticed at the next lookup.
 */
#include "effects/Effect_StarRadius.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"

namespace {

constexpr float kPi = 3.14159265f;

void PutOnLayer(platform::GameObject& o, const char* layer) {
    if (auto* r = o.GetComponent<platform::SpriteRenderer>()) r->sortingLayer = layer;
    for (platform::GameObject* c : o.children()) PutOnLayer(*c, layer);
}

}  // namespace

void Effect_StarRadius::init() {
    DalayTime = 0.03f;
    NameTable.clear();
    onEnterFrame("UpdateEffectBegin");
}

Star_Small* Effect_StarRadius::MakeStar(const std::string& name) {
    if (!engine().templates().Has(StarObj)) return nullptr;
    platform::GameObject& o = engine().templates().Instantiate(StarObj, &gameObject());
    o.SetName(name);
    PutOnLayer(o, "Effect");
    Star_Small* star = o.GetComponent<Star_Small>();
    if (!star) star = o.AddComponent<Star_Small>();
    return star;
}

void Effect_StarRadius::UpdateEffectBegin() {
    angle += kPi / 10;
    step += 0.006f;
    // The step grows first, so radius goes 1.8, 1.764, 1.722 and so on; the hand-over comes on
    // tick 18 at a radius of about 0.23, and that tick still moves the stars.
    radius -= step;
    if (radius - step <= 0.1f) onEnterFrame("UpdateEffectEnd");

    for (int k = 1; k <= 16; ++k) {
        // Sixteen stars pi/8 apart fill the whole circle.
        const float a = angle + static_cast<float>(k - 1) * kPi / 8;
        const std::string name = "obj_" + std::to_string(k);
        auto it = NameTable.find(name);
        if (it != NameTable.end() && it->second) {
            Star_Small* star = it->second.Get();
            PutOnLayer(star->gameObject(), "Effect");
            star->gameObject().SetLocalPosition({radius * std::cos(a), radius * std::sin(a), 0});
            star->alpha(radius / 2.5f);
            star->gameObject().SetLocalScale({0.3f, 0.3f, 0.3f});
        } else if (Star_Small* star = MakeStar(name)) {
            NameTable[name] = star->SelfRef<Star_Small>();  // placed on the next tick
        }
    }

    if (Star_Small* c = center.Get()) {
        // This rises above 0 only once radius is under 0.6, so the centre shows late and reaches
        // about 0.37 at the hand-over, which UpdateEffectEnd takes away in four ticks.
        c->alpha(0.6f - radius);
    } else if (!center.Object().IsEmpty()) {
        // The centre star was removed from outside: nothing to fade.
    } else if (Star_Small* made = MakeStar("center")) {
        made->gameObject().SetLocalScale({0.5f, 0.5f, 0.5f});
        const platform::Vec3 at = gameObject().position();
        made->gameObject().SetPosition({at.x, at.y, 0});
        made->alpha(0.05f);
        center = made->SelfRef<Star_Small>();
    }
}

void Effect_StarRadius::UpdateEffectEnd() {
    Star_Small* c = center.Get();
    if (!c) {
        Dispose();
        return;
    }
    c->alpha(c->alpha() - 0.1f);
    if (c->alpha() < 0.01f) Dispose();
}

void Effect_StarRadius::Dispose() {
    NameTable.clear();
    Sprite::Dispose();
}
