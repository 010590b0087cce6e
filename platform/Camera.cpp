/*
 * Converts between scene units and screen pixels. Both conversions start from View, which is
 * worked out anew from the camera's position and the screen size, so bars are allowed for.
 */
#include "platform/Camera.h"

#include <cmath>

#include "platform/Engine.h"

namespace platform {

ViewInfo Camera::View() const {
    ViewInfo v;
    Engine& e = engine();
    v.screenW = e.ScreenWidth();
    v.screenH = e.ScreenHeight();
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect;
    Vec3 c = gameObject().position();
    v.left = c.x - halfW;
    v.right = c.x + halfW;
    v.bottom = c.y - halfH;
    v.top = c.y + halfH;
    // Largest rectangle of the camera's aspect that fits the screen, centred.
    float sw = static_cast<float>(v.screenW), sh = static_cast<float>(v.screenH);
    // At 5:3 a 1000 x 480 screen first gives a height of 600, too tall; the height becomes 480,
    // the width 800, and each side gets a 100 pixel bar.
    float w = sw, h = sw / aspect;
    if (h > sh) {
        h = sh;
        w = sh * aspect;
    }
    v.viewportW = static_cast<int>(std::lround(w));
    v.viewportH = static_cast<int>(std::lround(h));
    v.viewportX = (v.screenW - v.viewportW) / 2;
    v.viewportY = (v.screenH - v.viewportH) / 2;
    return v;
}

Vec3 Camera::ScreenToWorld(float px, float py) const {
    ViewInfo v = View();
    float fx = v.viewportW > 0 ? (px - v.viewportX) / v.viewportW : 0.5f;
    float fy = v.viewportH > 0 ? (py - v.viewportY) / v.viewportH : 0.5f;
    // Pixel y grows downwards and scene y upwards, hence the subtraction from the top.
    return {v.left + fx * (v.right - v.left), v.top - fy * (v.top - v.bottom), 0};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    ViewInfo v = View();
    float fx = (world.x - v.left) / (v.right - v.left);
    float fy = (v.top - world.y) / (v.top - v.bottom);
    return {v.viewportX + fx * v.viewportW, v.viewportY + fy * v.viewportH, 0};
}

}  // namespace platform
