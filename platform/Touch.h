#pragma once
// --- 2D touch areas
// A touch-down goes to the topmost enabled collider under the point (the one
// whose object draws highest: sorting layer, then order, then creation; an
// object without a renderer uses the first renderer among its children, or
// layer 0). Drags and the touch-up go to the object that took the touch-down,
// even when the finger has left it; each carries its TouchPoint (Scene.h).
#include "platform/Scene.h"

namespace platform {

class Collider2D : public Component {
    BROADSIDE_NO_HANDLERS(Collider2D, Component)
public:
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    Vec3 size{1, 1, 0};     // box size in local units (scaled by the object)
    float radius = 0.5f;    // circle radius in local units
    Vec3 offset{};          // centre offset in local units
    bool handCursor = false;// a control (buttons, thumbs, sliders): a desktop mouse over it
                            // shows the hand, and its touch area is padded to the
                            // engine's minimum touch size (Engine::SetMinTouchSize)

    Collider2D() { touchArea_ = true; }

    bool Contains(Vec3 world) const;
    // Contains, with the area grown to at least `minSize` world units each way
    // (a circle: that diameter) about its centre.
    bool ContainsPadded(Vec3 world, float minSize) const;
    // World distance from the point to the area itself (0 inside).
    float DistanceTo(Vec3 world) const;
};

// The pointer as the game sees it.
struct InputState {
    float pixelX = 0, pixelY = 0;   // last touch position, pixels from top-left
    bool down = false;
};

}  // namespace platform
