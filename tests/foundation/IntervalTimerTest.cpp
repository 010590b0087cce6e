/*
 * Drives an interval timer frame by frame on a headless engine and checks when it calls its
 * target, which map it passes and what state it leaves behind. A receiver component on the owner
 * object records the engine time, frame count or percentage it gets, and the tests compare those
 * records after simulated time has run. The timer's static state is reset before each test, and
 * the receiver holds the timer so that a handler can act on it from inside its own call.
 */
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "foundation/IntervalTimer.h"
#include "platform/Engine.h"

using platform::HeadlessRunner;
using platform::Params;

namespace {

// Receives timer calls and records the game time and what it was handed.
class Receiver : public platform::Component {
    // The timer is told its handlers as strings, so a method is reached through the name listed
    // here; a start call must use the same spelling.
    BROADSIDE_HANDLERS(Receiver, platform::Component,
        Handler("OnLoop", &Receiver::OnLoop),
        Handler("OnStep", &Receiver::OnStep),
        Handler("OnDone", &Receiver::OnDone),
        Handler("ClearMe", &Receiver::ClearMe))
public:
    // Time and frame are stored together, so loops[i] and frames[i] describe the same call.
    void OnLoop() { loops.push_back(engine().Now()); frames.push_back(engine().FrameCount()); }
    // The fallback of -1 lies outside the expected range from 0 up to 1, so a first map without
    // Percent fails the test.
    void OnStep(const Params& p) { percents.push_back(p.GetFloat("Percent", -1)); }
    void OnDone(const Params* p) {
        done.push_back(engine().Now());
        doneTag = p ? p->GetString("tag") : "<none>";
    }
    // Clears its own timer mid-call and then reads the map it was handed.
    void ClearMe(const Params& p) {
        // The map is read after the timer has been cleared, so it must outlive the timer's own
        // hold on it until this call returns.
        timer->ClearInterval();
        doneTag = p.GetString("tag");
    }
    IntervalTimer* timer = nullptr;
    std::vector<double> loops, done;
    std::vector<uint64_t> frames;
    std::vector<float> percents;
    std::string doneTag;
};

struct TimerTest : ::testing::Test {
    // Members are initialised in the order declared: engine needs run, owner needs engine and rx
    // needs owner, so these lines must keep their order.
    HeadlessRunner run{1, 60};
    platform::Engine& engine = run.engine();
    platform::GameObject& owner = engine.scene().Create("owner");
    Receiver* rx = owner.AddComponent<Receiver>();
    IntervalTimer* timer = nullptr;
    void SetUp() override {
        // Must come before Create, because the id counter is static: the timer of each test is
        // then number 1, named Timer_1.
        IntervalTimer::ResetStatics();
        timer = IntervalTimer::Create(owner);
        ASSERT_NE(timer, nullptr);
        rx->timer = timer;
        run.Step();
    }
};

}  // namespace

TEST_F(TimerTest, CreateMakesANamedChild) {
    EXPECT_EQ(IntervalTimer::ID, 1);
    EXPECT_EQ(timer->gameObject().name(), "Timer_1");
    EXPECT_EQ(timer->gameObject().parent(), &owner);
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(TimerTest, LoopCallsOnceAtEachIntervalNeverTwiceAFrame) {
    timer->StartIntervalLoop("OnLoop", std::nullopt, owner.ref(), 0.1f, 0);
    run.RunFor(1.05);
    // Ten intervals of 0.1 s fit into 1.05 s, but a call has to wait for a frame, so small delays
    // may add up and cost one call.
    ASSERT_GE(rx->loops.size(), 9u);
    ASSERT_LE(rx->loops.size(), 10u);
    for (size_t i = 1; i < rx->frames.size(); ++i) {
        // At 60 frames a second 0.1 s is 6 frames, or 7 when the call slips to the next one; a gap
        // of 0 would be two calls in one frame.
        const uint64_t gap = rx->frames[i] - rx->frames[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << "gap " << gap;
    }
    // A timer with no target calls its own object: nothing there has OnLoop.
    timer->ClearInterval();
    timer->StartIntervalLoop("OnLoop", std::nullopt, {}, 0.1f, 0);
    run.RunFor(0.25);
    EXPECT_GE(run.log().Count("OnLoop"), 1);
}

TEST_F(TimerTest, OneShotWithDelayFiresOnceAfterDelayPlusTime) {
    const double start = engine.Now();
    timer->StartIntervalOneTime("OnDone", Params{{"tag", std::string("boom")}}, owner.ref(), 1.0f, 0.5f);
    run.RunFor(3);
    ASSERT_EQ(rx->done.size(), 1u);
    const double waited = rx->done[0] - start;
    // The call may not come early beyond rounding error, and may be late by 2.5 frames, about
    // 0.042 s.
    EXPECT_GE(waited, 1.5 - 1e-9);
    EXPECT_LE(waited, 1.5 + 2.5 / 60);
    EXPECT_EQ(rx->doneTag, "boom");
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(TimerTest, LimitedLoopReportsPercentThenCompletesOnce) {
    timer->StartIntervalLoopInTimer("OnStep", std::nullopt, owner.ref(), "OnDone", std::nullopt, 1.0f, 0);
    run.RunFor(2);
    // One second gives about 60 updates; 55 leaves room for frames spent on starting and ending.
    ASSERT_GE(rx->percents.size(), 55u);
    EXPECT_FLOAT_EQ(rx->percents.front(), 0);
    for (size_t i = 1; i < rx->percents.size(); ++i) {
        // Percent climbs strictly from 0 and stays below 1: the end is told by OnDone, not by a
        // last update at 1.
        EXPECT_GT(rx->percents[i], rx->percents[i - 1]);
        EXPECT_LT(rx->percents[i], 1);
    }
    ASSERT_EQ(rx->done.size(), 1u);
    EXPECT_EQ(rx->doneTag, "<none>");  // neither map given: a call without argument

    // No complete map: the update map goes with the complete call.
    timer->ClearInterval();
    // doneTag is not cleared, but each part expects a different tag, so a value left from the part
    // before cannot pass.
    rx->done.clear();
    timer->StartIntervalLoopInTimer("OnStep", Params{{"tag", std::string("upd")}}, owner.ref(), "OnDone",
                                    std::nullopt, 0.2f, 0);
    run.RunFor(0.5);
    ASSERT_EQ(rx->done.size(), 1u);
    EXPECT_EQ(rx->doneTag, "upd");

    timer->ClearInterval();
    rx->done.clear();
    timer->StartIntervalLoopInTimer("OnStep", Params{{"tag", std::string("upd")}}, owner.ref(), "OnDone",
                                    Params{{"tag", std::string("end")}}, 0.2f, 0);
    run.RunFor(0.5);
    ASSERT_EQ(rx->done.size(), 1u);
    EXPECT_EQ(rx->doneTag, "end");
}

TEST_F(TimerTest, LimitedLoopWithoutCompleteHandlerLogsAndStops) {
    timer->StartIntervalLoopInTimer("OnStep", std::nullopt, owner.ref(), "", std::nullopt, 0.1f, 0);
    run.RunFor(0.3);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_TRUE(run.log().Contains("no complete handler"));
}

TEST_F(TimerTest, PauseDelaysTheNextCallByThePause) {
    timer->StartIntervalLoop("OnLoop", std::nullopt, owner.ref(), 1.0f, 0);
    run.RunFor(1.5);
    ASSERT_EQ(rx->loops.size(), 1u);
    const double first = rx->loops[0];
    timer->PauseTimer();
    EXPECT_TRUE(timer->Pause);
    run.RunFor(2);
    EXPECT_EQ(rx->loops.size(), 1u);
    timer->ResumeTimer();
    run.RunUntil([&] { return rx->loops.size() == 2; }, 5);
    ASSERT_EQ(rx->loops.size(), 2u);
    // The interval of 1 s plus the pause of 2 s gives 3 s. The half second waited before the pause
    // still counts; an interval begun anew on resume would give about 3.5.
    EXPECT_NEAR(rx->loops[1] - first, 3.0, 2.5 / 60);
}

TEST_F(TimerTest, TimeLeftAndRestartWithoutClear) {
    EXPECT_FLOAT_EQ(timer->GetOnTimeLeftTime(), 0);  // idle
    timer->StartIntervalLoop("OnLoop", std::nullopt, owner.ref(), 1.0f, 0);
    EXPECT_FLOAT_EQ(timer->GetOnTimeLeftTime(), 1);  // not yet timed
    // Running up to the call itself gives a known starting point: 0.25 s later, 0.75 s of the
    // interval is left.
    run.RunUntil([&] { return rx->loops.size() == 1; }, 3);
    run.RunFor(0.25);
    EXPECT_NEAR(timer->GetOnTimeLeftTime(), 0.75, 1.0 / 60);

    // Starting again without ClearInterval keeps the old LastTime: a shorter
    // interval can fire at once.
    timer->StartIntervalLoop("OnLoop", std::nullopt, owner.ref(), 0.1f, 0);
    // About 0.25 s has passed since the last call, more than the new 0.1 s, so a single frame is
    // enough.
    const size_t n = rx->loops.size();
    run.Step();
    EXPECT_EQ(rx->loops.size(), n + 1);
}

TEST_F(TimerTest, ParaHelpersAndClear) {
    timer->StartIntervalOneTime("OnDone", std::nullopt, owner.ref(), 5, 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(timer->GetCompleteParavalue("tag")));
    timer->ChangeCompletePara("tag", std::string("x"));
    timer->ChangeCompletePara("tag", std::string("y"));
    EXPECT_EQ(std::get<std::string>(timer->GetCompleteParavalue("tag")), "y");
    // Two writes to one key leave one entry, and the map they reach is updatePara, although the
    // method names say Complete.
    EXPECT_EQ(timer->updatePara->Items().size(), 1u);
    // Shortens the running 5 s wait, so OnDone comes within the next 0.2 s.
    timer->UpdateTimeValue(0.05f);
    EXPECT_FLOAT_EQ(timer->timeValue, 0.05f);
    run.RunFor(0.2);
    EXPECT_EQ(rx->doneTag, "y");

    timer->ClearInterval();
    timer->UpdateTimeValue(9);  // idle: ignored
    // ClearInterval leaves timeValue alone, so 0.05 shows that the 9 was ignored.
    EXPECT_FLOAT_EQ(timer->timeValue, 0.05f);
    EXPECT_EQ(timer->loopType, 0);
    EXPECT_TRUE(timer->updateHandle.empty());
    EXPECT_TRUE(timer->updatetarget.IsEmpty());
}

TEST_F(TimerTest, HandlerMayClearItsTimerAndStillReadItsMap) {
    timer->StartIntervalLoop("ClearMe", Params{{"tag", std::string("kept")}}, owner.ref(), 0.05f, 0);
    run.RunFor(0.5);
    EXPECT_EQ(rx->doneTag, "kept");
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(TimerTest, DestroyedTargetGetsNothingAndDisposeRemovesTheTimer) {
    auto& other = engine.scene().Create("other");
    auto* gone = other.AddComponent<Receiver>();
    timer->StartIntervalLoop("OnLoop", std::nullopt, other.ref(), 0.05f, 0);
    run.RunFor(0.2);
    // Shows that calls did arrive before the target went; otherwise the silence afterwards would
    // prove nothing.
    EXPECT_FALSE(gone->loops.empty());
    engine.scene().Destroy(&other);
    run.RunFor(0.2);  // no call into the destroyed receiver, no fallback to the own object
    EXPECT_EQ(run.log().Count("OnLoop"), 0);

    auto ref = timer->gameObject().ref();
    timer->Dispose();
    // The reference turns false as soon as Dispose returns, before another frame has run.
    EXPECT_FALSE(ref);
    run.Step();
}
