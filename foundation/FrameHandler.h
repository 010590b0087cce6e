#pragma once
// The enter-frame handler shared by the two sprite bases (BaseSprite, Sprite):
// a method named by text, called by name at most once per frame and no more
// often than the sprite's interval.
//
// The name is interned once when the handler is installed, so the per-frame
// call goes through a MethodId and never hashes or copies strings.
#include <optional>
#include <string>

#include "platform/Handlers.h"
#include "platform/Value.h"

namespace platform {
class Component;
}

namespace platform {
class GameObject;
}

namespace foundation_detail {

// Intervals are compared with this much slack, so an interval that is a
// whole number of frames (0.05 s = 3 frames at 60 fps) ends on that frame
// instead of one frame late through rounding of the clock and of floats.
constexpr double kTimeSlack = 1e-6;

// Sends calls by name with a snapshot of a map: the handler is handed a copy
// that stays valid for the whole call, even when it replaces, clears or
// disposes whatever gave it the map. The copy lives in a member and is
// copy-assigned, so a map of the same shape call after call costs no heap
// allocation.
class CallScratch {
public:
    // Calls `method` on every component of `target` that has it, with a
    // snapshot of `para` (or no argument when it is null).
    int Send(platform::GameObject& target, platform::MethodId method, const std::optional<platform::Params>& para);

private:
    platform::Params arg_;
    int depth_ = 0;
};

// The hidden half of a sprite's handler: the interned name. Installing a
// handler interns its name once; each timed step calls through the id.
class FrameHandlerState {
public:
    // Interns `name` (the empty name installs nothing callable).
    void Install(const std::string& name);
    void Clear() { method_ = platform::kNoMethod; }
    platform::MethodId method() const { return method_; }

    // One timed step of a sprite's handler (see BaseSprite::DoEnterEvent).
    // `lastTime` and `para` are the sprite's LastTime and UpdatePara.
    void Step(platform::Component& self, double& lastTime, float interval, const std::optional<platform::Params>& para);

private:
    platform::MethodId method_ = platform::kNoMethod;
    CallScratch scratch_;
};

// What the two sprite bases share.
void AlphaTo(platform::GameObject* target, float a);
// Enables or disables the object's 2D collider, when it has one.
void SetColliderEnabled(platform::GameObject& object, bool on);

}  // namespace foundation_detail
