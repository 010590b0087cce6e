#pragma once
// The enter-frame handler shared by the two sprite bases (BaseSprite, Sprite):
// a method named by text, called by name at most once per frame and no more
// often than the sprite's interval.
//
// The name is interned once when the handler is installed, so the per-frame
// call goes through a MethodId and never hashes or copies strings.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

// Sends calls by name with a map field of their owner as the argument,
// without copying it. While a call is running, the map it was handed stays
// untouched: replacing or clearing that field through Assign() takes effect
// when the call returns, so a handler may replace, clear or dispose whatever
// gave it the map and still read its argument safely.
class HeldParams {
public:
    // Calls `method` on every component of `target` that has it, with
    // `field` (or no argument when it is null) as the argument.
    int Send(platform::GameObject& target, platform::MethodId method, std::optional<platform::Params>& field);
    // field = value, or, when `field` is the argument of a running call, as
    // soon as that call returns.
    void Assign(std::optional<platform::Params>& field, std::optional<platform::Params>&& value);
    bool Calling() const { return depth_ > 0; }

private:
    std::optional<platform::Params>* inFlight_ = nullptr;
    std::optional<std::optional<platform::Params>> pending_;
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
    void Step(platform::Component& self, double& lastTime, float interval, std::optional<platform::Params>& para);
    // Calls the handler now, untimed (a caller that keeps its own cadence).
    void Call(platform::Component& self, std::optional<platform::Params>& para);
    // Sets the sprite's UpdatePara (deferred while its handler runs).
    void SetParams(std::optional<platform::Params>& para, std::optional<platform::Params>&& value) {
        held_.Assign(para, std::move(value));
    }

private:
    platform::MethodId method_ = platform::kNoMethod;
    HeldParams held_;
};

// An even cadence for a handler that must not drift with the frame times
// (the level tick). A plain interval ("at least this long since the last
// call") turns a frame that comes a fraction of a millisecond early into a
// wait for a whole extra frame; this one counts each call from when it was
// due and accepts a frame up to a part of a frame early. It never catches
// up: after a stall or a pause the next call is one interval after the
// frame that ended it. On a steady clock it calls on the very frames the
// plain interval does.
class TickCadence {
public:
    // True when the call is due at game time `now` (seconds); calls come
    // `interval` apart. The first frame after a restart only starts the
    // count, as a plain interval does.
    bool Due(double now, double interval);
    void Restart() { *this = TickCadence(); }
    // How early a frame may come, seconds: a quarter of the frame time seen
    // lately, at most a quarter of the interval.
    double Tolerance(double interval) const;

private:
    double anchor_ = 0;        // game time the count started; 0 = not yet
    double due_ = 0;           // when the next call is due
    double lastNow_ = 0;       // the previous frame's time
    double frame_ = 1.0 / 60;  // the frame time seen lately (smoothed)
};

// What the two sprite bases share.
void AlphaTo(platform::GameObject* target, float a);
// Enables or disables the object's 2D collider, when it has one.
void SetColliderEnabled(platform::GameObject& object, bool on);

// --- Shared sprite members
// BaseSprite and Sprite carry the same public handler fields (_alpha, Runing,
// LastTime, UpdateHandle, UpdatePara) under the same names; these bodies
// serve both, so the two bases cannot drift apart.

// Visible when alpha > 0. Hiding an already transparent sprite does nothing
// at all; otherwise the alpha becomes 1 / 0 and the collider follows.
template <class S>
void SetVisible(S& sprite, bool value) {
    if (value) {
        if (sprite._alpha != 1) sprite.alpha(1);
    } else {
        if (sprite._alpha == 0) return;
        sprite.alpha(0);
    }
    SetColliderEnabled(sprite.gameObject(), value);
}

// Installs (or replaces) the handler and restarts its timing. The new map is
// stored when a running call of this sprite's handler returns.
template <class S>
void InstallEnterFrame(S& sprite, FrameHandlerState& handler, std::string_view updateHandle,
                       std::optional<platform::Params>&& updatePara) {
    sprite.LastTime = 0;
    sprite.UpdateHandle = updateHandle;
    handler.SetParams(sprite.UpdatePara, std::move(updatePara));
    sprite.Runing = true;
    handler.Install(sprite.UpdateHandle);
}

template <class S>
void RemoveEnterFrame(S& sprite, FrameHandlerState& handler) {
    sprite.Runing = false;
    sprite.UpdateHandle.clear();
    handler.SetParams(sprite.UpdatePara, std::nullopt);
    handler.Clear();
}

// Removes the handler and destroys the object with its children.
template <class S>
void DisposeSprite(S& sprite) {
    sprite.RemoveEnterFrame();
    if (!sprite.gameObject().destroyed()) sprite.scene().Destroy(&sprite.gameObject());
}

}  // namespace foundation_detail
