/*
 * Runs effects built from templates in a live scene: sparks that drift and vanish, a row or column
 * blast that leaves sparks behind, and a spiral of stars closing on a centre. A test instantiates
 * the template, calls init, then steps simulated time or calls the effect directly. A ref taken
 * from the object turns false once the object is gone, which is how self-removal is seen.
 */
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "effects/Effect_RowBomb.h"
#include "effects/Effect_StarRadius.h"
#include "effects/Effect_starDis.h"
#include "platform/Render.h"

TEST(Effect_starDisTest, ShowOddsFollowShowPer) {
    EffectsRunner fx;
    int shownNever = 0, shownMostly = 0;
    for (int i = 0; i < 200; ++i) {
        auto& a = fx.engine.templates().Instantiate("Effect_starDis", &fx.page);
        a.GetComponent<Effect_starDis>()->init(platform::Params{{"Type", 1}, {"ShowPer", 9}});
        // init itself decides whether the spark stays; one that does not is already gone here, so
        // its ref is false.
        if (a.ref()) ++shownNever;
        auto& b = fx.engine.templates().Instantiate("Effect_starDis", &fx.page);
        b.GetComponent<Effect_starDis>()->init(platform::Params{{"Type", 1}, {"ShowPer", 0}});
        if (b.ref()) ++shownMostly;
    }
    EXPECT_EQ(shownNever, 0);
    // Even with ShowPer 0 some sparks drop out, so the count must stay below 200; accepting 161 to
    // 195 leaves room for chance.
    EXPECT_GT(shownMostly, 160);
    EXPECT_LT(shownMostly, 196);
}

TEST(Effect_starDisTest, DriftsSpinsShrinksAndRemovesItselfOnItsSixthTick) {
    EffectsRunner fx;
    Effect_starDis* spark = nullptr;
    platform::ObjectRef ref;
    while (!ref) {  // a spark that shows
        auto& o = fx.engine.templates().Instantiate("Effect_starDis", &fx.page);
        spark = o.GetComponent<Effect_starDis>();
        spark->init(platform::Params{{"Type", 0}, {"ShowPer", 0}, {"power_direct", 2}, {"power_add", 0.05f}});
        ref = o.ref();
    }
    ASSERT_TRUE(spark->BG);
    EXPECT_GE(spark->pos_add, 0.05f);
    EXPECT_LE(spark->pos_add, 0.075f);
    EXPECT_GE(spark->Rot_add, 9);
    EXPECT_LE(spark->Rot_add, 14);
    // Set after init so that its own values do not decide the tick count: a scale of 0.3 losing
    // 0.05 a tick has about 0.05 left after five ticks and is used up on the sixth.
    spark->Scale = 0.3f;
    spark->Scale_add = 0.05f;
    spark->DalayTime = 0;  // one tick a frame
    const float x0 = spark->pos_tmp;
    for (int tick = 1; tick <= 5; ++tick) {
        fx.run.Step();
        ASSERT_TRUE(ref) << "gone after tick " << tick;
    }
    EXPECT_NEAR(spark->gameObject().position().x, x0 + 5 * spark->pos_add, 1e-4);
    EXPECT_NEAR(spark->gameObject().rotation(), 5 * spark->Rot_add, 1e-3);
    fx.run.Step();
    EXPECT_FALSE(ref);
}

TEST(Effect_RowBombTest, FlashFadesOnlyAfterSixtyPercentAndTheBlastCleansUp) {
    EffectsRunner fx;
    auto& o = fx.engine.templates().Instantiate("Effect_RowBomb", &fx.page);
    auto* blast = o.GetComponent<Effect_RowBomb>();
    blast->init(1);
    ASSERT_TRUE(blast->RowBomb_BG_Obj);
    auto* flash = blast->RowBomb_BG_Obj->GetComponent<platform::SpriteRenderer>();
    // At 0.6 the flash is still opaque and a hundredth later it is already at 0.65: the fade
    // begins with a jump, not from full alpha.
    blast->OnMoveFonting(platform::Params{{"Percent", 0.6f}});
    EXPECT_FLOAT_EQ(flash->color.a, 1);
    blast->OnMoveFonting(platform::Params{{"Percent", 0.61f}});
    EXPECT_NEAR(flash->color.a, 0.65f, 1e-5);
    EXPECT_FLOAT_EQ(Effect_RowBomb::easeOutBack(0, 1, 1), 1);
    EXPECT_FLOAT_EQ(Effect_RowBomb::easeOutBack(0, 1, 0), 0);

    const auto ref = o.ref();
    fx.run.RunFor(0.45);
    EXPECT_FALSE(ref);
    EXPECT_GT(fx.ChildrenNamed("Effect_starDis"), 0u);  // sparks outlive the blast
    fx.run.RunFor(3);
    EXPECT_EQ(fx.ChildrenNamed("Effect_starDis"), 0u);

    auto& column = fx.engine.templates().Instantiate("Effect_RowBomb", &fx.page);
    column.GetComponent<Effect_RowBomb>()->init(2);
    EXPECT_FLOAT_EQ(column.GetComponent<Effect_RowBomb>()->RowBomb_BG_Obj->localRotation(), 90);
}

TEST(Effect_StarRadiusTest, SpiralClosesInEighteenTicksThenTheCentreFades) {
    EffectsRunner fx;
    auto& o = fx.engine.templates().Instantiate("Effect_StarRadius", &fx.page);
    auto* spiral = o.GetComponent<Effect_StarRadius>();
    spiral->init();
    ASSERT_TRUE(fx.run.RunUntil([&] { return spiral->UpdateHandle == "UpdateEffectEnd"; }, 2));
    // The angle grows by pi / 10 a tick, so dividing by that step gives the number of ticks.
    EXPECT_NEAR(spiral->angle / (3.14159265f / 10), 18, 1e-3);
    EXPECT_NEAR(spiral->radius, 0.234f, 1e-3);
    EXPECT_EQ(spiral->NameTable.size(), 16u);
    auto* star = spiral->NameTable["obj_5"].Get();
    ASSERT_NE(star, nullptr);
    const platform::Vec3 p = star->gameObject().localPosition();
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), spiral->radius, 1e-4);
    // At a radius of 0.234 the star's alpha is 0.234 / 2.5, about 0.094, and the centre's is 0.6 -
    // 0.234 = 0.366: stars dim as the spiral closes while the centre brightens.
    EXPECT_NEAR(star->alpha(), spiral->radius / 2.5f, 1e-5);
    EXPECT_EQ(star->gameObject().GetComponent<platform::SpriteRenderer>()->sortingLayer, "Effect");
    ASSERT_TRUE(spiral->center);
    EXPECT_NEAR(spiral->center->alpha(), 0.6f - spiral->radius, 1e-5);

    const auto ref = o.ref();
    const double switched = fx.engine.Now();
    fx.run.RunUntil([&] { return !ref; }, 1);
    EXPECT_FALSE(ref);
    // Four ticks of two frames at 60 frames a second make about 0.133 s; the margin is two and a
    // half frames.
    EXPECT_NEAR(fx.engine.Now() - switched, 4 * 2.0 / 60, 2.5 / 60);
}

// The spiral's stars are drawn at a scale of 0.3 and its centre at 0.5: big
// enough to see (about 24 and 40 design units across).
TEST(Effect_StarRadiusTest, StarsAreDrawnLargeEnoughToSee) {
    EffectsRunner fx;
    auto& o = fx.engine.templates().Instantiate("Effect_StarRadius", &fx.page);
    o.GetComponent<Effect_StarRadius>()->init();
    fx.run.RunFor(0.1);
    std::vector<platform::DrawItem> items;
    fx.engine.CollectDrawList(items);
    int stars = 0;
    float smallest = 100;
    for (const auto& d : items)
        if (d.texture == "star_small") {
            ++stars;
            smallest = std::min(smallest, d.width);
        }
    // With no star in the list, smallest would keep its starting 100 and pass the size check, so
    // this count is what catches an empty list.
    EXPECT_GE(stars, 16);
    EXPECT_GE(smallest * 100, 20.0f) << "design units across";
}
