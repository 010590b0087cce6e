#include "effects/EffectsTemplates.h"

#include <string>

#include "effects/Effect_RowBomb.h"
#include "effects/Effect_StarRadius.h"
#include "effects/Effect_starDis.h"
#include "effects/Explosion.h"
#include "effects/TrailLine1.h"
#include "foundation/IntervalTimer.h"
#include "platform/Render.h"
#include "platform/Tween.h"

namespace {

// A quad shown at w x h design units.
platform::SpriteRenderer& Quad(platform::GameObject& o, const std::string& texture, float w, float h,
                               const char* layer = "Effect") {
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->texture = texture;
    r->size = {w / 100, h / 100, 0};
    r->sortingLayer = layer;
    return *r;
}

void RegisterOnce(platform::Templates& t, const std::string& name, platform::Templates::Builder build) {
    if (!t.Has(name)) t.Register(name, std::move(build));
}

}  // namespace

void RegisterEffectsTemplates(platform::Engine& engine) {
    platform::Templates& t = engine.templates();
    if (!t.Has(IntervalTimer::kTemplateName)) IntervalTimer::RegisterTemplate(t);

    // A ball's burst: the sheet, and a puff of smoke that fades and then
    // asks its RemoveScript, by name, to remove it.
    RegisterOnce(t, "ExpSmoke", [](platform::GameObject& o) {
        Quad(o, "blast_smoke", 80, 80, "Effect").color = {1, 1, 1, 0.8f};
        o.AddComponent<RemoveScript>();
        platform::TweenArgs fade;
        fade.time = 0.4f;
        fade.easeType = "easeInQuad";   // the puff holds, then thins out
        fade.value = {0, 0, 0};
        fade.onComplete.method = "Dispose";
        o.engine().tweens().FadeTo(o.ref(), fade);
        platform::TweenArgs grow;
        grow.time = 0.4f;
        grow.easeType = "easeOutQuad";
        grow.value = {1.6f, 1.6f, 1};
        o.engine().tweens().ScaleTo(o.ref(), grow);
    });
    for (int k = 0; k < 8; ++k) {
        const std::string texture = "exp_" + std::to_string(k);
        RegisterOnce(t, "Exp_" + std::to_string(k), [texture](platform::GameObject& o) {
            Quad(o, texture, 96, 96).SetTextureScale(0.25f, 0.25f);
            o.AddComponent<Explosion>();
            o.engine().templates().Instantiate("ExpSmoke", &o);
        });
    }
    for (int k = 0; k < 2; ++k) {
        const std::string texture = "spark_" + std::to_string(k);
        // Sparks start at a scale of about 0.25: some 20 design units across.
        RegisterOnce(t, "Spark_" + std::to_string(k), [texture](platform::GameObject& o) { Quad(o, texture, 80, 80); });
    }
    RegisterOnce(t, "Effect_starDis", [](platform::GameObject& o) { o.AddComponent<Effect_starDis>(); });
    RegisterOnce(t, "Star_Small", [](platform::GameObject& o) {
        // The spiral shows its stars at scale 0.3 and its centre at 0.5:
        // about 24 and 40 design units across.
        Quad(o, "star_small", 80, 80);
        o.AddComponent<Star_Small>();
    });
    RegisterOnce(t, "RowBomb_BG", [](platform::GameObject& o) { Quad(o, "rowbomb_flash", 128, 32); });
    RegisterOnce(t, "Effect_RowBomb", [](platform::GameObject& o) { o.AddComponent<Effect_RowBomb>(); });
    RegisterOnce(t, "Effect_StarRadius", [](platform::GameObject& o) { o.AddComponent<Effect_StarRadius>(); });
    RegisterOnce(t, "Label_Combo", [](platform::GameObject& o) { Quad(o, "label_combo", 80, 32); });
    RegisterOnce(t, "Label_Chain", [](platform::GameObject& o) { Quad(o, "label_chain", 80, 32); });
    RegisterOnce(t, "Label_Coin", [](platform::GameObject& o) { Quad(o, "label_coin", 80, 32); });
    RegisterOnce(t, "TrailHead", [](platform::GameObject& o) {
        Quad(o, "trail_head", 32, 32);
        // The glow it leaves behind: sparks shed in world space that fade
        // within a third of a second, so the trail dies out while the head
        // lingers at the end.
        auto* trail = o.scene().Create("Trail", &o).AddComponent<platform::ParticleEmitter>();
        platform::ParticleSettings& s = trail->settings;
        s.texture = "spark_1";
        s.burstCount = 0;
        s.ratePerSecond = 50;
        s.duration = 1;
        s.lifetime = 0.35f;
        s.lifetimeJitter = 0.1f;
        s.speedMin = 0;
        s.speedMax = 0.15f;
        s.gravity = {0, 0, 0};
        s.startSize = 0.14f;
        s.endSize = 0.02f;
        s.startColor = {1, 0.9f, 0.5f, 1};
        s.endColor = {1, 0.6f, 0.2f, 0};
        s.sortingLayer = "Effect";
        s.destroyWhenDone = false;
    });
    RegisterOnce(t, "TrailLine_style", [](platform::GameObject& o) { o.AddComponent<TrailLine_style>(); });
    RegisterOnce(t, "TrailLine1", [](platform::GameObject& o) { o.AddComponent<TrailLine1>(); });
}
