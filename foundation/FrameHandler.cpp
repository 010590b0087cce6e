#include "foundation/FrameHandler.h"

#include <algorithm>
#include <variant>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Touch.h"

namespace foundation_detail {

int HeldParams::Send(platform::GameObject& target, platform::MethodId method,
                     std::optional<platform::Params>& field) {
    if (!field) return target.SendMessage(method, platform::CallArg::None());
    if (depth_ > 0) {
        // A call made from inside another call of the same owner: the outer
        // call holds the field, so this one gets a copy of its own.
        const platform::Params local = *field;
        return target.SendMessage(method, platform::CallArg::Of(&local));
    }
    inFlight_ = &field;
    ++depth_;
    const int reached = target.SendMessage(method, platform::CallArg::Of(&*field));
    --depth_;
    inFlight_ = nullptr;
    if (pending_) {
        field = std::move(*pending_);
        pending_.reset();
    }
    return reached;
}

void HeldParams::Assign(std::optional<platform::Params>& field, std::optional<platform::Params>&& value) {
    if (&field == inFlight_)
        pending_ = std::move(value);
    else
        field = std::move(value);
}

void FrameHandlerState::Install(const std::string& name) {
    method_ = name.empty() ? platform::kNoMethod : platform::InternMethod(name);
}

void FrameHandlerState::Step(platform::Component& self, double& lastTime, float interval,
                             std::optional<platform::Params>& para) {
    const double now = self.engine().Now();
    // The interval counts from the first frame after installation.
    if (lastTime == 0) lastTime = now;
    if (now - lastTime + kTimeSlack < interval) return;
    lastTime = now;
    Call(self, para);
}

void FrameHandlerState::Call(platform::Component& self, std::optional<platform::Params>& para) {
    if (method_ == platform::kNoMethod) return;

    platform::GameObject* target = &self.gameObject();
    if (para) {
        if (const platform::Value* v = para->Find("target")) {
            // A call meant for another object never falls back to this one:
            // when that object is gone (or "target" is not an object) the
            // call is skipped and the handler stays installed.
            const auto* ref = std::get_if<platform::ObjectRef>(v);
            target = ref ? ref->Get() : nullptr;
            if (!target) return;
        }
    }
    held_.Send(*target, method_, para);
}

double TickCadence::Tolerance(double interval) const { return std::min(0.25 * frame_, 0.25 * interval); }

bool TickCadence::Due(double now, double interval) {
    if (lastNow_ > 0 && now > lastNow_) frame_ += (std::min(now - lastNow_, 0.1) - frame_) * 0.1;
    lastNow_ = now;
    // Like the plain interval, the count starts on the first frame whose
    // time is not 0 (the first frame of a run is at 0).
    if (anchor_ == 0) {
        anchor_ = now;
        due_ = now + interval;
        return false;
    }
    const double tolerance = Tolerance(interval);
    if (now + tolerance + kTimeSlack < due_) return false;
    // From when it was due, but never from further back than the tolerance:
    // a late frame does not make the next call come sooner than a frame
    // early, and a long stall is not caught up.
    due_ = std::max(due_, now - tolerance) + interval;
    return true;
}

void AlphaTo(platform::GameObject* target, float a) {
    if (!target) return;
    for (platform::GameObject* child : target->children()) AlphaTo(child, a);
    if (auto* renderer = target->GetComponent<platform::SpriteRenderer>()) renderer->color = {1, 1, 1, a};
}

void SetColliderEnabled(platform::GameObject& object, bool on) {
    if (auto* collider = object.GetComponent<platform::Collider2D>()) collider->SetEnabled(on);
}

}  // namespace foundation_detail
