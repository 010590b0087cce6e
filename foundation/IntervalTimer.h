#pragma once
// --- IntervalTimer
// Calls a method, named by text, on a scene object: once after a time
// (one-shot), repeatedly at an interval (loop), or every frame for a limited
// time with the elapsed fraction in "Percent" (limited loop), each after an
// optional delay. Runs in the late pass, after the sprites' frame handlers;
// at most one call per frame, the interval measured from the frame of the
// last call, and time lost to a long frame is not made up.
//
// Calls go to `updatetarget` (or, when it is empty, to the timer's own
// object), reaching every component there with the method, with the map as
// the argument (or none when the map is null). A target that has been
// destroyed receives nothing.
//
// The starts do not reset LastTime; call ClearInterval() before starting a
// timer again.
//
//   IntervalTimer* t = IntervalTimer::Create(gameObject());
//   t->StartIntervalOneTime("RemoveSelf", std::nullopt, objectRef(), 1.0f, 0.5f);
#include <optional>
#include <string>
#include <string_view>

#include "foundation/FrameHandler.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Value.h"

class IntervalTimer : public platform::Component {
    BROADSIDE_NO_HANDLERS(IntervalTimer, platform::Component)
public:
    // The template that makes a timer object (the object carries only this
    // component). Registered on first use of Create, or by RegisterTemplate.
    static constexpr std::string_view kTemplateName = "Timer";
    static void RegisterTemplate(platform::Templates& templates);
    // Makes a timer object from `templateName` as a child of `parent`, named
    // "Timer_" followed by ID. Returns its timer (nullptr when the template
    // has no IntervalTimer, after one log line).
    static IntervalTimer* Create(platform::GameObject& parent, std::string_view templateName = kTemplateName);

    static inline int ID = 0;       // timers created so far
    static void ResetStatics() { ID = 0; }

    bool Running = false;
    bool Pause = false;
    double PauseTimes = 0;          // game time of the pause
    std::string updateHandle;       // "" = none
    platform::ObjectRef updatetarget;    // empty = the timer's own object
    std::optional<platform::Params> updatePara;
    float timeValue = 0;            // interval / delay until the call / total duration, seconds
    double LastTime = 0;            // game time the current interval is measured from; 0 = next frame
    float loopType = 0;             // 1 loop, 2 limited loop, 3 one-shot, 0 cleared
    float DelayTime = 0;            // seconds before the timing starts
    std::string completeHandle;     // limited loop's end handler
    std::optional<platform::Params> completePara;
    int Ease = 0;

    IntervalTimer() { ++ID; }

    void StartIntervalLoop(std::string_view OnUpdate, std::optional<platform::Params> OnUpdatePara,
                           platform::ObjectRef Target, float time, float delay);
    void StartIntervalOneTime(std::string_view OnComplete, std::optional<platform::Params> OnCompletePara,
                              platform::ObjectRef Target, float time, float delay);
    // Limited loop: the complete call gets OnCompletePara, or OnUpdatePara when
    // that is null.
    void StartIntervalLoopInTimer(std::string_view OnUpdate, std::optional<platform::Params> OnUpdatePara,
                                  platform::ObjectRef Target, std::string_view OnComplete,
                                  std::optional<platform::Params> OnCompletePara, float Limittime, float delay);

    // Back to idle; timeValue and the pause state are kept.
    void ClearInterval();
    // ClearInterval, then destroy the timer's object.
    void Dispose();
    void PauseTimer();
    // Continues after a pause; the paused time does not count.
    void ResumeTimer();
    void UpdateTimeValue(float t);
    // Sets (or adds) an entry of updatePara, making the map when it is null.
    void ChangeCompletePara(std::string_view Key, platform::Value value);
    // The entry of updatePara, or an empty value (monostate).
    platform::Value GetCompleteParavalue(std::string_view Key) const;
    // Seconds until the next call: 0 when idle, timeValue before the first frame.
    float GetOnTimeLeftTime() const;
    bool isRunning() const { return Running; }
    // Calls `callbackType` by name on the target (see the top of the file).
    void CallBack(std::string_view callbackType, const std::optional<platform::Params>& callbackPara);

    void LateUpdate() override;
    // The component's own start (the named starts below do not hide it).
    using platform::Component::Start;

private:
    // What every start sets: the update call, its target and timing, and the
    // loop type (1, 2 or 3).
    void Start(float type, std::string_view handle, std::optional<platform::Params>&& para,
               platform::ObjectRef target, float time, float delay);
    void Send(platform::MethodId method, std::optional<platform::Params>& para);
    platform::MethodId updateMethod_ = platform::kNoMethod;
    platform::MethodId completeMethod_ = platform::kNoMethod;
    bool completeUsesUpdate_ = false;
    foundation_detail::HeldParams held_;
};
