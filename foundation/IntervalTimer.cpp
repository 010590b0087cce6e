/*
 * Drives a by-name method call from the engine clock. The starts and ClearInterval fill in the
 * same set of fields, and LateUpdate reads them each frame: it waits out the delay, measures the
 * time since LastTime and, by loopType, sends the update or complete call. Those calls go through
 * a HeldParams, so a handler may restart, clear or dispose its own timer while it still reads its
 * argument map.
 */
#include "foundation/IntervalTimer.h"

#include <algorithm>
#include <string>

namespace {

// An empty name gives kNoMethod, which LateUpdate tests before it sends, so a timer without a
// handler still keeps time.
platform::MethodId Intern(const std::string& name) {
    return name.empty() ? platform::kNoMethod : platform::InternMethod(name);
}

}  // namespace

// --- Template

void IntervalTimer::RegisterTemplate(platform::Templates& templates) {
    templates.Register(std::string(kTemplateName), [](platform::GameObject& root) { root.AddComponent<IntervalTimer>(); });
}

IntervalTimer* IntervalTimer::Create(platform::GameObject& parent, std::string_view templateName) {
    platform::Templates& templates = parent.engine().templates();
    // The default template is registered on demand; other template names are not registered here.
    if (templateName == kTemplateName && !templates.Has(kTemplateName)) RegisterTemplate(templates);
    platform::GameObject& object = templates.Instantiate(templateName, &parent);
    auto* timer = object.GetComponent<IntervalTimer>();
    if (!timer) {
        parent.engine().log().Write("IntervalTimer: template '" + std::string(templateName) +
                                    "' has no timer; one was added to '" + parent.name() + "'");
        timer = object.AddComponent<IntervalTimer>();
    }
    // The constructor has already counted this timer, so the first one after ResetStatics is
    // "Timer_1".
    object.SetName("Timer_" + std::to_string(ID));
    return timer;
}

// --- Starting and clearing

void IntervalTimer::Start(float type, std::string_view handle, std::optional<platform::Params>&& para,
                          platform::ObjectRef target, float time, float delay) {
    updatetarget = target;
    // When a handler restarts its own timer, the new map waits until that call returns; the other
    // fields change at once.
    held_.Assign(updatePara, std::move(para));
    updateHandle = handle;
    updateMethod_ = Intern(updateHandle);
    timeValue = time;
    DelayTime = delay;
    loopType = type;
    Running = true;
}

void IntervalTimer::StartIntervalLoop(std::string_view OnUpdate, std::optional<platform::Params> OnUpdatePara,
                                      platform::ObjectRef Target, float time, float delay) {
    Start(1, OnUpdate, std::move(OnUpdatePara), Target, time, delay);
}

void IntervalTimer::StartIntervalOneTime(std::string_view OnComplete, std::optional<platform::Params> OnCompletePara,
                                         platform::ObjectRef Target, float time, float delay) {
    Start(3, OnComplete, std::move(OnCompletePara), Target, time, delay);
}

// With both maps null, completeUsesUpdate_ stays false and the complete call gets no argument,
// although the update calls get a map made for "Percent".
void IntervalTimer::StartIntervalLoopInTimer(std::string_view OnUpdate, std::optional<platform::Params> OnUpdatePara,
                                             platform::ObjectRef Target, std::string_view OnComplete,
                                             std::optional<platform::Params> OnCompletePara, float Limittime,
                                             float delay) {
    // Without a complete map the complete call gets the update map itself, as
    // it stands at the end (with its last "Percent").
    completeUsesUpdate_ = !OnCompletePara && OnUpdatePara;
    // This must come before Start, which moves OnUpdatePara away; the fallback here takes a copy.
    held_.Assign(completePara, OnCompletePara ? std::move(OnCompletePara) : OnUpdatePara);
    Start(2, OnUpdate, std::move(OnUpdatePara), Target, Limittime, delay);
    completeHandle = OnComplete;
    completeMethod_ = Intern(completeHandle);
}

// LastTime goes back to 0 so that the next start counts from its own first frame.
void IntervalTimer::ClearInterval() {
    Running = false;
    held_.Assign(updatePara, std::nullopt);
    updateHandle.clear();
    updateMethod_ = platform::kNoMethod;
    updatetarget = {};
    LastTime = 0;
    loopType = 0;
    DelayTime = 0;
    completeHandle.clear();
    completeMethod_ = platform::kNoMethod;
    held_.Assign(completePara, std::nullopt);
    completeUsesUpdate_ = false;
    Ease = 0;
}

void IntervalTimer::Dispose() {
    ClearInterval();
    if (!gameObject().destroyed()) scene().Destroy(&gameObject());
}

// --- Pause and queries

void IntervalTimer::PauseTimer() {
    // A second pause is ignored, so PauseTimes keeps the moment of the first.
    if (Running && !Pause) {
        PauseTimes = engine().Now();
        Pause = true;
    }
}

// Shifts LastTime by the length of the pause: with LastTime 10, a pause at 10.4 and a resume at
// 15, it becomes 14.6 and the elapsed time is still 0.4.
void IntervalTimer::ResumeTimer() {
    if (!Pause) return;
    Pause = false;
    // A timer paused before its first frame has no interval to shift yet.
    if (LastTime != 0) LastTime += engine().Now() - PauseTimes;
}

// The new length applies to the interval already under way: 1.5 s into a 2 s interval, a change to
// 1 makes the call due at the next step.
void IntervalTimer::UpdateTimeValue(float t) {
    if (Running) timeValue = t;
}

// A one-shot keeps its OnCompletePara in updatePara, so the change reaches its call. A limited
// loop with its own complete map shows it to the update calls alone.
void IntervalTimer::ChangeCompletePara(std::string_view Key, platform::Value value) {
    if (!updatePara) updatePara.emplace();
    updatePara->Set(Key, std::move(value));
}

platform::Value IntervalTimer::GetCompleteParavalue(std::string_view Key) const {
    if (!updatePara) return {};
    const platform::Value* v = updatePara->Find(Key);
    return v ? *v : platform::Value{};
}

float IntervalTimer::GetOnTimeLeftTime() const {
    if (!Running) return 0;
    if (LastTime == 0) return timeValue;
    const double left = timeValue - (engine().Now() - LastTime);
    return static_cast<float>(std::max(0.0, left));
}

// --- Calls

void IntervalTimer::CallBack(std::string_view callbackType, const std::optional<platform::Params>& callbackPara) {
    if (callbackType.empty()) {
        engine().log().Write("IntervalTimer '" + gameObject().name() + "': call with no method name skipped");
        return;
    }
    // An empty reference means the timer's own object, while a set one whose object is gone gives
    // null; the two must stay distinct, or calls for a dead target would land on the timer.
    platform::GameObject* target = updatetarget.IsEmpty() ? &gameObject() : updatetarget.Get();
    if (!target) return;  // the target has been destroyed
    const platform::MethodId method = platform::InternMethod(callbackType);
    if (callbackPara)
        target->SendMessage(method, platform::CallArg::Of(&*callbackPara));
    else
        target->SendMessage(method, platform::CallArg::None());
}

void IntervalTimer::Send(platform::MethodId method, std::optional<platform::Params>& para) {
    platform::GameObject* target = updatetarget.IsEmpty() ? &gameObject() : updatetarget.Get();
    if (!target) return;  // the target has been destroyed
    held_.Send(*target, method, para);
}

// --- The step (late pass)

void IntervalTimer::LateUpdate() {
    if (!Running || Pause) return;
    const double now = engine().Now();
    if (LastTime == 0) LastTime = now;

    if (DelayTime > 0) {
        // The main time starts one frame after the delay ends. At 60 fps, a delay of 0.5 and a
        // time of 1 first seen at 10 end the delay at 10.5, set LastTime near 10.517 and make the
        // call near 11.517.
        if (now - LastTime + foundation_detail::kTimeSlack >= DelayTime) {
            DelayTime = 0;
            LastTime = 0;  // timing starts afresh at the next frame
        }
        return;
    }

    const double elapsed = now - LastTime;
    const bool due = elapsed + foundation_detail::kTimeSlack >= timeValue;
    switch (static_cast<int>(loopType)) {
        case 1:  // loop
            if (due) {
                // Set before the call, so that a handler's ClearInterval, which zeroes LastTime,
                // is not overwritten.
                LastTime = now;
                if (updateMethod_ != platform::kNoMethod) Send(updateMethod_, updatePara);
            }
            break;
        case 2:  // limited loop
            if (due) {
                // Cleared before the call, so that a start made inside the complete handler stays
                // in force.
                Running = false;
                if (completeMethod_ == platform::kNoMethod) {
                    engine().log().Write("IntervalTimer '" + gameObject().name() +
                                         "': limited loop ended with no complete handler");
                } else {
                    Send(completeMethod_, completeUsesUpdate_ ? updatePara : completePara);
                }
            } else {
                if (!updatePara) updatePara.emplace();
                // This branch runs while elapsed is below timeValue, so the divisor is above 0 and
                // the fraction stays under 1: 0.5 s of 2 gives 0.25. The end is signalled by the
                // complete call, not by a "Percent" of 1.
                updatePara->Set("Percent", static_cast<float>(elapsed / timeValue));
                if (updateMethod_ != platform::kNoMethod) Send(updateMethod_, updatePara);
            }
            break;
        case 3:  // one-shot
            if (due) {
                // As in the limited loop, stopping first lets the handler start the timer again.
                Running = false;
                if (updateMethod_ != platform::kNoMethod) Send(updateMethod_, updatePara);
            }
            break;
        default:
            break;
    }
}
