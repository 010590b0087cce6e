#pragma once
// --- BaseSprite
// The frame-driven base of most visible objects: a design position and
// rotation (800 x 480 units, y down, degrees clockwise), an alpha, a visible
// flag, a scale, and an enter-frame handler that can be paused.
//
// The enter-frame handler is a method named by text. While it is installed
// (`Runing`) and not paused (`PauseRuning`), the frame pass calls it by name
// at most once per frame and no more often than every `DalayTime` seconds of
// game time; the interval is counted from the first frame after
// `onEnterFrame`. When `UpdatePara` holds "target" (an ObjectRef) the call
// goes to that object, otherwise to this sprite's own object; either way it
// reaches every component of the object that has the method, with
// `UpdatePara` (or nothing) as the argument.
//
// A handler may replace or remove itself during its call (the change shows
// from the next frame on). The map it was handed stays valid for the whole
// call: a new map given to onEnterFrame from inside the call is stored when
// the call returns. Change UpdatePara through onEnterFrame, not directly.
//
// Subclasses add their handlers with
//   BROADSIDE_HANDLERS(Ball, BaseSprite, Handler("EnterFrame", &Ball::EnterFrame));
// and do their per-frame work in a handler (Update() is final: a sprite
// without a handler leaves the frame pass).
#include <optional>
#include <string>
#include <string_view>

#include "foundation/FrameHandler.h"
#include "platform/Scene.h"
#include "platform/Value.h"

class BaseSprite : public platform::Component {
    BROADSIDE_NO_HANDLERS(BaseSprite, platform::Component)
public:
    // Fields, public as the game reads and sets them directly.
    float _alpha = 1;               // alpha last applied
    bool Runing = false;            // the enter-frame handler is installed
    double LastTime = 0;            // game time of the last handler call; 0 = not yet timed
    float DalayTime = 0.018f;       // minimum seconds between two handler calls
    std::string UpdateHandle;       // the handler's method name ("" = none)
    std::optional<platform::Params> UpdatePara;  // its argument (nullopt = none)
    bool PauseRuning = false;       // holds an installed handler without removing it
    float _x = 0, _y = 0;           // design position last set through SetFlashPostion / x / y
    float _rotation = 0;            // design rotation, degrees clockwise on screen

    // --- Properties
    float rotation() const { return _rotation; }
    void rotation(float value);     // stores it and applies SetFlashRotation()
    float x() const { return _x; }
    void x(float value) { SetFlashPostion(value, _y); }
    float y() const { return _y; }
    void y(float value) { SetFlashPostion(_x, value); }
    float alpha() const { return _alpha; }
    void alpha(float value);        // stores it and tints the object and its children
    // Visible when alpha > 0. Hiding an already transparent sprite does nothing
    // at all; otherwise the alpha becomes 1 / 0 and the object's collider (if
    // any) is enabled / disabled with it.
    bool visible() const { return _alpha > 0; }
    void visible(bool value);
    float scale() const;            // the object's local x scale
    void scale(float value);        // uniform local scale

    // --- Placement
    // Scene position from centred design units: (x / 100, y / 100, 0).
    void SetPostion(float x, float y);
    // The same relative to the parent.
    void SetLocalPostion(float x, float y);
    // Draws the sprite at design point (x, y) and remembers it in _x, _y.
    void SetFlashPostion(float x, float y);
    // Applies _rotation as the object's world rotation. A rotation that is not
    // a number is logged ("is Nan============" and the value) and not applied.
    void SetFlashRotation();

    // Sets white with alpha `a` on every renderer of `target` and its
    // children (children first, in order); tints are replaced by white.
    static void alphaTo(platform::GameObject* target, float a);

    // --- Enter-frame handler
    // Installs (or replaces) the handler and restarts its timing.
    void onEnterFrame(std::string_view updateHandle, std::optional<platform::Params> updatePara = std::nullopt);
    void RemoveEnterFrame();
    bool isRunning() const { return Runing; }

    // Ends the sprite: removes the handler and destroys the object with its
    // children. Subclasses dispose their own parts first, then call this.
    virtual void Dispose();

    // One timed step of the handler (the frame pass calls it when running).
    void DoEnterEvent();

    // Per-frame work goes through the handler (a sprite without one is not
    // called in the frame pass at all). A sprite that keeps a cadence of its
    // own may override this; it must leave the pass the same way when it has
    // no handler.
    void Update() override;

protected:
    // Calls the installed handler now, whatever its interval (a sprite that
    // keeps its own cadence, the gameplay page's tick source).
    void CallEnterHandler();

private:
    foundation_detail::FrameHandlerState handler_;
};
