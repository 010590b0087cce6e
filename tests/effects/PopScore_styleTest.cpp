/*
 * Drives score pop-ups and a flying score frame by frame in a headless runner and checks what a
 * player would see: the number shown, the rise, the opacity, the arrival and the removal. PopTest
 * builds each pop-up with a fake number display beneath it, so a test can read back the values it
 * was sent. Arrival listens for the end of a flight and notes score, place and time. Objects
 * remove themselves, so the tests keep a ref and run until it turns false.
 */
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "effects/FlyScore_style.h"
#include "effects/PopScore_style.h"

namespace {

struct PopTest : ::testing::Test {
    EffectsRunner fx;
    FakeNumberDisplay* display = nullptr;
    template <class T = PopScore_style>
    T& Make(platform::Vec3 at = {1, -1, 0}) {
        platform::GameObject& o = fx.engine.scene().Create("pop", &fx.page);
        o.SetPosition(at);
        auto* pop = o.AddComponent<T>();
        platform::GameObject& txt = fx.engine.scene().Create("Txt", &o);
        // Each call replaces this pointer, so after several pop-ups in one test it is the newest
        // one's display that is checked.
        display = txt.AddComponent<FakeNumberDisplay>();
        return *pop;
    }
};

struct Arrival {
    int score = -1;
    platform::Vec3 at{};
    double when = 0;
    // Position and time are read inside the event because the flying object is gone by the time
    // the test looks at the results.
    void Arrived(CEvent& e) {
        score = e.dataAs<FlyEvent>()->Score;
        auto* fly = dynamic_cast<FlyScore_style*>(e.dispatcher());
        at = fly->gameObject().position();
        when = fly->engine().Now();
    }
};

}  // namespace

TEST_F(PopTest, NumberPopsRisesFlickersAndIsGoneAfterAboutOneSecondAndAFifth) {
    PopScore_style& pop = Make();
    const auto ref = pop.gameObject().ref();
    pop.init(120);
    EXPECT_EQ(display->inits, 1);
    EXPECT_EQ(display->shown, (std::vector<int>{120}));
    EXPECT_FLOAT_EQ(pop.gameObject().localScale().x, 0);  // pops in from nothing

    float risenAt12 = 0;
    fx.run.RunUntil([&] {
        if (pop.frame == 12 && risenAt12 == 0) risenAt12 = pop.gameObject().position().y;
        if (pop.frame >= 9 && pop.frame <= 11) {
            EXPECT_GE(pop.alpha(), 0.9f);
            EXPECT_LE(pop.alpha(), 1.0f);
        }
        return pop.frame == 12;
    }, 2);
    EXPECT_NEAR(risenAt12 - (-1), 0.1488f, 1e-4);
    EXPECT_FALSE(pop.isRunning());

    // Together the two runs bracket the removal: still there 0.25 s after frame 12, gone by 0.40
    // s.
    fx.run.RunFor(0.25);
    EXPECT_TRUE(ref);
    fx.run.RunFor(0.15);
    EXPECT_FALSE(ref);
    EXPECT_LT(fx.engine.Now(), 1.5);
}

TEST_F(PopTest, LabelledPopUps) {
    // An unknown word: only the number, at its template place.
    PopScore_style& bonus = Make<PopScore_style2>();
    bonus.init2("Bonus", 50);
    EXPECT_TRUE(bonus.DisTxt.IsEmpty());
    EXPECT_EQ(display->shown, (std::vector<int>{50}));
    EXPECT_EQ(display->gameObject().localPosition(), (platform::Vec3{0, 0, 0}));

    // A label and no number: the display is left as its template has it.
    PopScore_style& combo = Make({2, 0.5f, 0});
    // A score of 0 must not reach setNumber, so the new display's list stays empty, although its
    // object is still shifted sideways to make room for the label.
    combo.init2("Combo", 0);
    ASSERT_TRUE(combo.DisTxt);
    EXPECT_EQ(combo.DisTxt->parent(), &combo.gameObject());
    EXPECT_EQ(combo.DisTxt->position(), (platform::Vec3{2, 0.5f, 0}));
    EXPECT_TRUE(display->shown.empty());
    EXPECT_NEAR(display->gameObject().localPosition().x, 0.48f, 1e-5);  // moved beside the label

    PopScore_style& coin = Make();
    coin.init2("Coin", 400);
    ASSERT_TRUE(coin.DisTxt);
    EXPECT_EQ(coin.DisTxt->name(), "Label_Coin");
    EXPECT_EQ(display->shown, (std::vector<int>{400}));
}

TEST_F(PopTest, FlyingScoreTakesItsTimeAndAnnouncesItsArrival) {
    struct Case {
        platform::Vec3 from, to;
        float time;
    };
    // The first flight covers 0.5 units and takes 0.4 s; the second covers 8 by 6, so 10 units,
    // and takes 1.0 s.
    for (const Case& c : {Case{{0, 0, 0}, {0.5f, 0, 0}, 0.4f}, Case{{-4, -2, 0}, {4, 4, 0}, 1.0f}}) {
        platform::GameObject& o = fx.engine.scene().Create("fly", &fx.page);
        auto* fly = o.AddComponent<FlyScore_style>();
        // The listener holds this address, so the flight has to end before the loop body does;
        // running until the ref is false ensures that.
        Arrival arrival;
        fly->addEventListener(GameEvent::FLY_SCORE_END, DataEventHandlerFunction(&arrival, &Arrival::Arrived));
        const double start = fx.engine.Now();
        fly->init(250, c.from, c.to, platform::Params{});
        EXPECT_FLOAT_EQ(fly->FlightTime(), c.time);
        const auto ref = o.ref();
        fx.run.RunUntil([&] { return !ref; }, 3);
        ASSERT_FALSE(ref);
        EXPECT_EQ(arrival.score, 250);
        EXPECT_NEAR(arrival.at.x, c.to.x, 1e-4);
        EXPECT_NEAR(arrival.at.y, c.to.y, 1e-4);
        EXPECT_NEAR(arrival.when - start, c.time, 3.0 / 60);
    }
}
