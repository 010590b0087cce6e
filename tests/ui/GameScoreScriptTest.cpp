/*
 * Checks a number display by the digits a player would see: which digit stands on each position,
 * where the positions lie, when sprites are made, and how the effects bring in a new number. A
 * test builds a display through the fixture, changes it with setNumber, TweenToNumber or ReInit,
 * and reads the result from the sprites in the scene as well as from crrrentScore. Count-ups need
 * time, so those tests advance the runner and look at the values between steps or at the moment
 * the completion callback arrives.
 */
#include "ui/GameScoreScript.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/Num.h"
#include "ui/NumEffect.h"
#include "UiFixture.h"

namespace {

// Receives a count-up's completion. The callback is found by name, so the string given as
// "callback" must match the one registered here.
class Done : public platform::Component {
    BROADSIDE_HANDLERS(Done, platform::Component, Handler("countDone", &Done::countDone));
public:
    int calls = 0;
    // -1 until the first call, later the engine time of the latest one.
    double at = -1;
    void countDone() {
        ++calls;
        at = engine().Now();
    }
};

class GameScoreScriptTest : public UiFixture {
protected:
    // The fields must be set before init(), which builds the `wei` positions from them and already
    // shows a first 0.
    GameScoreScript& Display(int wei, std::string align = "center", bool showAll = false, std::string effect = "") {
        platform::GameObject& o = scene().Create("display");
        // Placed away from the origin, so a layout that ignored the display's own position would
        // give wrong offsets.
        o.SetPosition({1, 1, 0});
        auto* d = o.AddComponent<GameScoreScript>();
        d->Name = "WinNum";
        d->wei = wei;
        d->align = align;
        d->showAll = showAll;
        d->numWidth = 0.5f;
        d->Effect_Link = effect;
        d->init();
        return *d;
    }
    // Digit shown by each position, units first (-1 = hidden), checking the
    // shown digit sprite really sits on its position.
    static std::vector<int> Shown(const GameScoreScript& d) {
        std::vector<int> out;
        for (auto& n : d.NumList) {
            int digit = -1;
            for (int k = 0; k < 10; ++k) {
                // Null until the position has first shown this digit.
                platform::GameObject* o = n->NumberArray[k].Get();
                // A hidden digit is kept but parked far above the scene, so its height tells
                // whether it shows.
                if (o && o->position().y < 100) {
                    EXPECT_EQ(digit, -1) << "two digits shown on one position";
                    digit = k;
                    EXPECT_NEAR(o->position().x, n->gameObject().position().x, 1e-5);
                }
            }
            // The position's own flag has to agree with what its sprites show.
            EXPECT_EQ(digit != -1, n->visible);
            out.push_back(digit);
        }
        return out;
    }
    // Position 0 is the units, so with several digits the lower positions have the larger offsets.
    static float OffsetOf(const GameScoreScript& d, int p) {
        return d.NumList[p]->gameObject().position().x - d.gameObject().position().x;
    }
    // The values the display passes through while the runner runs for `seconds`.
    std::vector<int> Record(GameScoreScript& d, double seconds) {
        // Only changes are noted, one sample per runner step. A test that expects an exact list
        // therefore also requires that no step of the count-up is skipped between two samples.
        std::vector<int> seen{d.crrrentScore};
        const double end = engine().Now() + seconds;
        while (engine().Now() < end) {
            runner.Step();
            if (d.crrrentScore != seen.back()) seen.push_back(d.crrrentScore);
        }
        return seen;
    }
    Done& DoneTarget() { return *scene().Create("done").AddComponent<Done>(); }
};

TEST_F(GameScoreScriptTest, CentredLayoutOfOneTwoAndThreeDigits) {
    GameScoreScript& d = Display(3);
    d.setNumber(7);
    EXPECT_EQ(d.ShownCount(), 1);
    EXPECT_EQ(Shown(d), (std::vector<int>{7, -1, -1}));
    EXPECT_NEAR(OffsetOf(d, 0), 0, 1e-5);

    d.setNumber(42);
    EXPECT_EQ(Shown(d), (std::vector<int>{2, 4, -1}));
    // The row is centred on the display: two digits 0.5 wide lie half a width either side, at 0.25
    // and -0.25.
    EXPECT_NEAR(OffsetOf(d, 0), 0.25f, 1e-5);
    EXPECT_NEAR(OffsetOf(d, 1), -0.25f, 1e-5);

    d.setNumber(305);
    EXPECT_EQ(Shown(d), (std::vector<int>{5, 0, 3}));
    EXPECT_NEAR(OffsetOf(d, 0), 0.5f, 1e-5);
    EXPECT_NEAR(OffsetOf(d, 1), 0, 1e-5);
    EXPECT_NEAR(OffsetOf(d, 2), -0.5f, 1e-5);
}

TEST_F(GameScoreScriptTest, LeftAndRightAlignment) {
    // Offsets are measured to digit centres, so the outermost digit is half a width, 0.25, from
    // the display's point and the next one 0.75.
    GameScoreScript& left = Display(3, "left");
    left.setNumber(42);
    EXPECT_NEAR(OffsetOf(left, 1), 0.25f, 1e-5);   // tens start at the display's point
    EXPECT_NEAR(OffsetOf(left, 0), 0.75f, 1e-5);
    GameScoreScript& right = Display(3, "right");
    right.setNumber(42);
    EXPECT_NEAR(OffsetOf(right, 0), -0.25f, 1e-5);  // units end at the display's point
    EXPECT_NEAR(OffsetOf(right, 1), -0.75f, 1e-5);
}

TEST_F(GameScoreScriptTest, ShowAllKeepsLeadingZeros) {
    GameScoreScript& d = Display(3, "center", true);
    EXPECT_EQ(Shown(d), (std::vector<int>{0, 0, 0}));
    d.setNumber(7);
    EXPECT_EQ(Shown(d), (std::vector<int>{7, 0, 0}));
    // The padding zeros count as shown.
    EXPECT_EQ(d.ShownCount(), 3);
}

TEST_F(GameScoreScriptTest, ShorterNumbersLeaveNoStaleDigits) {
    GameScoreScript& d = Display(3);
    d.setNumber(120);
    d.setNumber(5);
    EXPECT_EQ(Shown(d), (std::vector<int>{5, -1, -1}));
    d.setNumber(10);
    // Zero still takes one position, while the tens digit left from 10 must go.
    d.setNumber(0);
    EXPECT_EQ(Shown(d), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(d.ShownCount(), 1);
    d.setNumber(1005);   // more digits than positions: the low ones show
    EXPECT_EQ(Shown(d), (std::vector<int>{5, 0, 0}));
}

// A position makes a digit's sprite the first time it shows it and keeps it:
// a seven-position pop-up of 120 holds three sprites, not seventy.
TEST_F(GameScoreScriptTest, DigitSpritesAreMadeWhenFirstShownAndKept) {
    GameScoreScript& d = Display(7);
    auto made = [&d] {
        std::vector<size_t> n;
        for (auto& p : d.NumList) n.push_back(p->gameObject().childCount());
        return n;
    };
    EXPECT_EQ(made(), (std::vector<size_t>{1, 0, 0, 0, 0, 0, 0}));   // the 0 shown at start
    d.setNumber(120);
    EXPECT_EQ(Shown(d), (std::vector<int>{0, 2, 1, -1, -1, -1, -1}));
    // The units' 0 from the start is used again for 120, so only the tens and hundreds gain a
    // sprite.
    EXPECT_EQ(made(), (std::vector<size_t>{1, 1, 1, 0, 0, 0, 0}));
    d.setNumber(5);
    d.setNumber(121);
    EXPECT_EQ(Shown(d), (std::vector<int>{1, 2, 1, -1, -1, -1, -1}));
    EXPECT_EQ(made(), (std::vector<size_t>{3, 1, 1, 0, 0, 0, 0}));   // 0, 5 and 1 on the units
    // A digit made later sits on its position and draws like the others.
    platform::GameObject* one = d.NumList[0]->NumberArray[1].Get();
    platform::GameObject* zero = d.NumList[0]->NumberArray[0].Get();
    ASSERT_TRUE(one && zero);
    EXPECT_FLOAT_EQ(one->localScale().x, zero->localScale().x);
    EXPECT_GT(zero->position().y, 100);   // hidden
    // Asking again returns the kept sprite, and 10, which is no digit, gives null.
    EXPECT_EQ(d.NumList[0]->MakeDigit(1), one);
    EXPECT_EQ(d.NumList[0]->MakeDigit(10), nullptr);
}

TEST_F(GameScoreScriptTest, CountUpStepsAndIntervals) {
    // The values passed through from 0 when each step adds `step`, the last one what is left.
    auto through = [](int amount, int step) {
        std::vector<int> v{0};
        while (v.back() < amount) v.push_back(std::min(amount, v.back() + step));
        return v;
    };
    struct Case {
        int amount;
        std::vector<int> values;
        float interval;
    };
    // Each case asks for steps of 5, but the effect picks step and interval by the amount: 50 goes
    // by 15, and 151 goes 30, 60, 90, 120, 150, 151.
    const Case cases[] = {
        {29, through(29, 5), 0.2f},     // 6 steps
        {50, through(50, 15), 0.02f},   // 15, 15, 15, 5
        {149, through(149, 5), 0.01f},  // 30 steps
        {151, through(151, 30), 0.01f}, // the step is raised to 30
    };
    for (const Case& c : cases) {
        GameScoreScript& d = Display(4, "center", false, "ChangeTweenNum");
        d.TweenToNumber(c.amount, {{"addNum", 5}});
        EXPECT_EQ(Record(d, 3), c.values) << "count-up by " << c.amount;
        // The cast also proves that the effect's name chose this class.
        auto* e = dynamic_cast<ChangeTweenNum*>(d.NumTween.Get());
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->DalayTime, c.interval);
        d.Dispose();
        runner.Step();
    }
}

TEST_F(GameScoreScriptTest, CountUpByNothingCallsBackAfterDelayAndOneTick) {
    GameScoreScript& d = Display(3, "center", false, "ChangeTweenNum");
    Done& done = DoneTarget();
    const double start = engine().Now();
    d.TweenToNumber(0, {{"addNum", 5}, {"delay", 0.5f}, {"callback", std::string("countDone")},
                        {"callbackTarget", done.gameObject().ref()}});
    runner.RunFor(1.5);
    EXPECT_EQ(done.calls, 1);
    // 0.5 s of delay plus one 0.2 s interval, the one small amounts use. The tolerance leaves room
    // for whole runner steps.
    EXPECT_NEAR(done.at - start, 0.7, 0.04);
    EXPECT_EQ(Shown(d), (std::vector<int>{0, -1, -1}));
}

TEST_F(GameScoreScriptTest, SecondCountUpAddsToWhatRemains) {
    GameScoreScript& d = Display(4, "center", false, "ChangeTweenNum");
    Done& done = DoneTarget();
    d.TweenToNumber(200, {{"addNum", 6}, {"callback", std::string("countDone")},
                          {"callbackTarget", done.gameObject().ref()}});
    // Short enough to stop in the middle of the count, which the next two checks confirm.
    runner.RunFor(0.05);
    EXPECT_GT(d.crrrentScore, 0);
    EXPECT_LT(d.crrrentScore, 200);
    // The completion target was fixed by the first call.
    d.TweenToNumber(300, {{"addNum", 10}});
    runner.RunFor(2);
    // 200 + 300: the second call extends the running count, and its end is reported once.
    EXPECT_EQ(d.crrrentScore, 500);
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(Shown(d), (std::vector<int>{0, 0, 5, -1}));
}

TEST_F(GameScoreScriptTest, ReInitDropsAPendingCountUp) {
    GameScoreScript& d = Display(4, "center", false, "ChangeTweenNum");
    d.TweenToNumber(500, {{"addNum", 5}});
    runner.RunFor(0.1);
    // If the rest of the 500 were still pending, the next second would carry the number past 12.
    d.ReInit(12);
    runner.RunFor(1);
    EXPECT_EQ(d.crrrentScore, 12);
}

TEST_F(GameScoreScriptTest, PulseShowsAtOnceAndSettlesAtScaleOne) {
    GameScoreScript& d = Display(3, "center", false, "SaleTweenNum");
    d.TweenToNumber(88, {});
    // This effect sets the number at once and animates only the scale.
    EXPECT_EQ(d.crrrentScore, 88);
    float peak = 1;
    for (int i = 0; i < 60; ++i) {
        runner.Step();
        peak = std::max(peak, d.gameObject().localScale().x);
    }
    // The scale is sampled once per step, so the highest sample may fall short of the true top;
    // hence a range.
    EXPECT_GT(peak, 1.4f);
    EXPECT_LE(peak, 1.5f);
    EXPECT_FLOAT_EQ(d.gameObject().localScale().x, 1.0f);
    EXPECT_EQ(Shown(d), (std::vector<int>{8, 8, -1}));
}

TEST_F(GameScoreScriptTest, DisplayWithoutEffectLogsAndKeepsItsNumber) {
    GameScoreScript& d = Display(3);
    d.setNumber(9);
    d.TweenToNumber(5, {{"addNum", 5}});
    EXPECT_TRUE(runner.log().Contains("eroor=====init"));
    EXPECT_TRUE(runner.log().Contains("eroor=====cahnge"));
    // The request is logged and dropped, so the number stays 9 and does not become 14.
    EXPECT_EQ(d.crrrentScore, 9);
}

}  // namespace
