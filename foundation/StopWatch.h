#pragma once
// --- StopWatch
// The level's playing time in milliseconds, refreshed every 0.1 s by a timer
// child. Starts by itself on its first frame; Pause holds the count,
// StartTiming continues it, Stop ends it. Read elapsedTime as a difference
// of two readings (it moves in 0.1 s steps and is 0 until the first tick).
#include <string>

#include "foundation/IntervalTimer.h"
#include "platform/Handle.h"
#include "platform/Scene.h"

class StopWatch : public platform::Component {
    BROADSIDE_HANDLERS(StopWatch, platform::Component, Handler("tick", &StopWatch::tick));
public:
    std::string Time_link{IntervalTimer::kTemplateName};  // timer template
    float elapsedHours = 0, remaining = 0, elapsedM = 0;
    float elapsedTime = 0;          // milliseconds of playing time
    double startTime = 0;           // milliseconds of game time the count runs from
    float elapsedS = 0, elapsedH = 0;
    bool timing = false;
    bool isPaused = false;
    platform::Ref<IntervalTimer> TimeObj;

    void StartTiming();
    void tick();
    void Stop();
    void Pause();

    void Start() override { StartTiming(); }
};
