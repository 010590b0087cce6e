/*
 * Lays a flight out in design units and reads it back as scene points. Init converts both ends
 * once and fixes the control values, so it must run before At, which only evaluates the two
 * splines.
 */
#include "effects/EffectSpline.h"

#include <cmath>

#include "foundation/CoordinateSystem.h"
#include "platform/Services.h"

namespace effects_detail {

void FlightCurve::Init(platform::Vec3 b_pos, platform::Vec3 e_pos, float bulgeX, float spread, platform::Random& rnd) {
    const float bx = CoordinateSystem::SceneXToFlashX(b_pos.x * 100), by = CoordinateSystem::SceneYToFlashY(b_pos.y * 100);
    const float ex = CoordinateSystem::SceneXToFlashX(e_pos.x * 100), ey = CoordinateSystem::SceneYToFlashY(e_pos.y * 100);
    const float rx = rnd.Range(-spread, spread), ry = rnd.Range(-spread, spread);
    // The curve passes the control value at p = 0.5. From 0 to 100 with bulgeX 1.02 and no random
    // share it is 100 - 102 = -2, so half the time goes near the start.
    x.InitSpline(bx, ex + (bx - ex) * (bulgeX + rx), ex);
    y.InitSpline(by, ey + (by - ey) * (1.04f + ry), ey);
}

platform::Vec3 FlightCurve::At(float p) const {
    return CoordinateSystem::DesignToScene(x.getPoint(p), y.getPoint(p));
}

float FlightTime(platform::Vec3 b_pos, platform::Vec3 e_pos, float maxTime) {
    const float dx = e_pos.x - b_pos.x, dy = e_pos.y - b_pos.y;
    float T = maxTime * std::sqrt(dx * dx + dy * dy) * 0.25f;
    if (T < 0.4f) T = 0.4f;
    // Tested last, so a maxTime below 0.4 wins over the lower bound.
    if (T > maxTime) T = maxTime;
    return T;
}

}  // namespace effects_detail
