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

namespace foundation_detail {

// The hidden half of a sprite's handler: the interned name and the argument
// that is in flight while the handler runs. A handler may replace or remove
// itself during its own call; the map it was handed stays alive until the
// call returns, and the change shows from the next frame on.
class FrameHandlerState {
public:
    // Interns `name` (the empty name clears the handler).
    void Install(const std::string& name);
    void Clear() { method_ = platform::kNoMethod; }
    platform::MethodId method() const { return method_; }

    // Runs one timed step for a sprite (see BaseSprite::DoEnterEvent).
    // `para` is the sprite's UpdatePara field.
    void Step(platform::Component& self, double& lastTime, float interval, std::optional<platform::Params>& para);

    // Called before the sprite's UpdatePara is replaced or reset: keeps the map
    // that a running call was handed alive until that call returns.
    void RetireParams(std::optional<platform::Params>& para);

private:
    platform::MethodId method_ = platform::kNoMethod;
    bool calling_ = false;
    std::optional<platform::Params> retired_;
};

}  // namespace foundation_detail
