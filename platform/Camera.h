#pragma once
// The orthographic camera: the component on the camera object. Its object's
// position is the centre of the view.
#include "platform/Scene.h"
#include "platform/Render.h"

namespace platform {

class Camera : public Component {
    BROADSIDE_NO_HANDLERS(Camera, Component)
public:
    float orthographicSize = 2.4f;  // half the visible height, scene units
    float aspect = 800.0f / 480.0f; // visible width / height

    // The pixel viewport is the largest rectangle of `aspect` that fits the
    // screen, centred (bars where the shapes differ).
    ViewInfo View() const;
    Vec3 ScreenToWorld(float px, float py) const;   // pixels, origin top-left
    Vec3 WorldToScreen(Vec3 world) const;
};

}  // namespace platform
