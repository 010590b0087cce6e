#pragma once
// --- AdapteInterface
// A Sprite that can shift its parts for the screen's shape. Pages, windows
// and the screen fit derive from it and provide their own Adaptation().
#include "foundation/Sprite.h"
#include "platform/Scene.h"

class AdapteInterface : public Sprite {
    BROADSIDE_NO_HANDLERS(AdapteInterface, Sprite)
public:
    // Shifts content for the current ScreenAdaptation::clip_width. Does
    // nothing here.
    virtual void Adaptation() {}

    // Move Obj's world x (MoveBx) or y (MoveBy) by a number of scene units,
    // keeping the other coordinates. A null object is skipped.
    static void MoveBx(platform::GameObject* Obj, float bxNum);
    static void MoveBy(platform::GameObject* Obj, float byNum);
    // The same on the position relative to the parent.
    static void MoveLocalBx(platform::GameObject* Obj, float bxNum);
    static void MoveLocalBy(platform::GameObject* Obj, float byNum);

    void Dispose() override { Sprite::Dispose(); }
};
