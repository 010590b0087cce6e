#pragma once
// --- Sprite
// The frame-driven base that can also send named events (it is an
// EventDispatcher). Like BaseSprite but without a design position, rotation
// or pause flag: the enter-frame handler runs whenever it is installed.
// Same handler contract as BaseSprite (see BaseSprite.h).
#include <optional>
#include <string>
#include <string_view>

#include "foundation/EventDispatcher.h"
#include "foundation/FrameHandler.h"
#include "platform/Value.h"

class Sprite : public EventDispatcher {
    BROADSIDE_NO_HANDLERS(Sprite, EventDispatcher)
public:
    float _alpha = 1;               // alpha last applied
    bool Runing = false;            // the enter-frame handler is installed
    double LastTime = 0;            // game time of the last handler call; 0 = not yet timed
    float DalayTime = 0.018f;       // minimum seconds between two handler calls
    std::string UpdateHandle;       // the handler's method name ("" = none)
    std::optional<platform::Params> UpdatePara;  // its argument (nullopt = none)

    // --- Properties (as BaseSprite's)
    float alpha() const { return _alpha; }
    void alpha(float value);
    bool visible() const { return _alpha > 0; }
    void visible(bool value);
    float scale() const;
    void scale(float value);

    // --- Placement: centred design units to scene units (÷ 100).
    void SetPostion(float x, float y);
    void SetLocalPostion(float x, float y);

    static void alphaTo(platform::GameObject* target, float a);

    // --- Enter-frame handler
    void onEnterFrame(std::string_view updateHandle, std::optional<platform::Params> updatePara = std::nullopt);
    void RemoveEnterFrame();
    bool isRunning() const { return Runing; }

    // Removes the handler and destroys the object with its children.
    virtual void Dispose();

    void DoEnterEvent();

    // Per-frame work goes through the handler (a sprite without one is not
    // called in the frame pass at all). An override that does its own
    // per-frame work stays in the pass.
    void Update() override;

private:
    foundation_detail::FrameHandlerState handler_;
};
