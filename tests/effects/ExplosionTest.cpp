#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EffectsTestSupport.h"
#include "effects/Explosion.h"
#include "platform/Render.h"

namespace {

// Sits before the Explosion on its object and records the tile each frame.
class TileProbe : public platform::Component {
    BROADSIDE_NO_HANDLERS(TileProbe, platform::Component)
public:
    std::vector<std::pair<float, float>>* tiles = nullptr;
    std::vector<double>* times = nullptr;
    void LateUpdate() override {
        auto* r = gameObject().GetComponent<platform::SpriteRenderer>();
        std::pair<float, float> t{r->uv.u, r->uv.v};
        if (tiles->empty() || tiles->back() != t) {
            tiles->push_back(t);
            times->push_back(engine().Now());
        }
    }
};

}  // namespace

TEST(ExplosionTest, PlaysSixteenTilesInOrderThenRemovesItself) {
    EffectsRunner fx;
    platform::GameObject& o = fx.engine.scene().Create("boom", &fx.page);
    o.AddComponent<platform::SpriteRenderer>();
    std::vector<std::pair<float, float>> tiles;
    std::vector<double> times;
    auto* probe = o.AddComponent<TileProbe>();
    probe->tiles = &tiles;
    probe->times = &times;
    o.AddComponent<Explosion>();
    const auto ref = o.ref();
    const double start = fx.engine.Now();
    fx.run.RunUntil([&] { return !ref; }, 2);
    ASSERT_FALSE(ref);
    const double lifetime = fx.engine.Now() - start;

    // The probe runs first each frame, so it has seen every tile but the last
    // (shown in the tick that removed the object); tile 0 looks like the start.
    ASSERT_EQ(tiles.size(), 15u);
    for (int k = 0; k < 15; ++k) {
        EXPECT_FLOAT_EQ(tiles[static_cast<size_t>(k)].first, (k % 4) * 0.25f) << k;
        EXPECT_FLOAT_EQ(tiles[static_cast<size_t>(k)].second, (k / 4) * 0.25f) << k;
    }
    for (size_t i = 2; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.03 - 1e-9);
    EXPECT_GE(lifetime, 15 * 0.03);
    EXPECT_LE(lifetime, 16 * 2.0 / 60 + 0.02);
}

TEST(ExplosionTest, TemplatesUseTheColourSheet) {
    EffectsRunner fx;
    platform::GameObject& o = fx.engine.templates().Instantiate("Exp_3", &fx.page);
    auto* r = o.GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->texture, "exp_3");
    EXPECT_FLOAT_EQ(r->uv.w, 0.25f);
    EXPECT_NE(o.GetComponent<Explosion>(), nullptr);
}

TEST(ExplosionTest, RemoveExplisionAfterOneAndAHalfSecondsAndRemoveScriptByName) {
    EffectsRunner fx;
    platform::GameObject& a = fx.engine.scene().Create("smoke", &fx.page);
    a.AddComponent<RemoveExplision>();
    const auto ra = a.ref();
    fx.run.RunFor(1.45);
    EXPECT_TRUE(ra);
    fx.run.RunFor(0.1);
    EXPECT_FALSE(ra);

    platform::GameObject& b = fx.engine.scene().Create("anim", &fx.page);
    b.AddComponent<RemoveScript>();
    const auto rb = b.ref();
    EXPECT_EQ(b.SendMessage("Dispose"), 1);
    EXPECT_FALSE(rb);
}

// The removal components ride on the templates that need them: a ball's
// burst leaves a smoke puff whose fade asks RemoveScript, by name, to remove
// it; the sheet itself is gone after its sixteen tiles.
TEST(ExplosionTest, ABurstsSmokeRemovesItselfByNameWhenItHasFaded) {
    EffectsRunner fx;
    platform::GameObject& o = fx.engine.templates().Instantiate("Exp_5", &fx.page);
    platform::GameObject* smoke = o.FindChild("ExpSmoke");
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(smoke->GetComponent<RemoveScript>(), nullptr);
    const auto burst = o.ref(), puff = smoke->ref();
    fx.run.RunFor(0.2);
    EXPECT_TRUE(puff);
    fx.run.RunFor(0.25);
    EXPECT_FALSE(puff) << "the fade ends at 0.4 s and calls Dispose";
    EXPECT_TRUE(burst);
    fx.run.RunFor(0.2);
    EXPECT_FALSE(burst);
}
