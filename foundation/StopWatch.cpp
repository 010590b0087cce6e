/*
 * Measures playing time as the engine's clock minus a start stamp, refreshed when a looping
 * IntervalTimer calls tick. Pause leaves that timer looping and tick ignores it.
 */
#include "foundation/StopWatch.h"

#include "platform/Engine.h"

void StopWatch::StartTiming() {
    if (timing) return;
    const double nowMs = engine().Now() * 1000.0;
    if (isPaused) {
        // Moves the start by the pause: held at 5000 and resumed at clock 9000, it becomes 4000,
        // so counting goes on from 5000.
        startTime = nowMs - elapsedTime;
    } else {
        if (!TimeObj) {
            if (IntervalTimer* timer = IntervalTimer::Create(gameObject(), Time_link))
                TimeObj = timer->SelfRef<IntervalTimer>();
        }
        if (IntervalTimer* timer = TimeObj.Get()) {
            timer->ClearInterval();
            timer->StartIntervalLoop("tick", std::nullopt, objectRef(), 0.1f, 0);
        }
        startTime = nowMs;
    }
    timing = true;
    isPaused = false;
}

void StopWatch::tick() {
    if (timing) elapsedTime = static_cast<float>(engine().Now() * 1000.0 - startTime);
}

void StopWatch::Stop() {
    timing = false;
    isPaused = false;
    if (IntervalTimer* timer = TimeObj.Get()) timer->ClearInterval();
}

void StopWatch::Pause() {
    if (!timing) return;
    timing = false;
    isPaused = true;
}
