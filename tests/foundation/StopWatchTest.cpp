#include <gtest/gtest.h>

#include "foundation/StopWatch.h"
#include "platform/Engine.h"

TEST(StopWatchTest, CountsPausesResumesAndStops) {
    platform::HeadlessRunner run(1, 60);
    auto* sw = run.engine().scene().Create("stopwatch").AddComponent<StopWatch>();
    EXPECT_EQ(sw->elapsedTime, 0);
    run.Step();  // starts by itself on its first frame
    EXPECT_TRUE(sw->timing);
    ASSERT_TRUE(sw->TimeObj);
    EXPECT_EQ(sw->TimeObj->gameObject().parent(), &sw->gameObject());
    EXPECT_EQ(sw->elapsedTime, 0);  // nothing before the first tick

    sw->StartTiming();  // already timing: no change
    run.RunFor(3);
    EXPECT_NEAR(sw->elapsedTime, 3000, 120);

    sw->Pause();
    EXPECT_FALSE(sw->timing);
    EXPECT_TRUE(sw->isPaused);
    const float atPause = sw->elapsedTime;
    run.RunFor(10);
    EXPECT_EQ(sw->elapsedTime, atPause);

    sw->StartTiming();  // continues from where it was paused
    run.RunFor(0.25);
    EXPECT_NEAR(sw->elapsedTime, atPause + 250, 120);
    run.RunFor(1);
    EXPECT_NEAR(sw->elapsedTime, atPause + 1250, 120);

    sw->Stop();
    EXPECT_FALSE(sw->timing);
    EXPECT_FALSE(sw->TimeObj->isRunning());
    const float atStop = sw->elapsedTime;
    run.RunFor(1);
    EXPECT_EQ(sw->elapsedTime, atStop);

    // A fresh start after Stop counts from zero again with the same timer.
    auto* timer = sw->TimeObj.Get();
    sw->StartTiming();
    EXPECT_EQ(sw->TimeObj.Get(), timer);
    run.RunFor(0.55);
    EXPECT_NEAR(sw->elapsedTime, 550, 120);
}
