#include "platform/Touch.h"

#include <cmath>

namespace platform {

bool Collider2D::Contains(Vec3 world) const {
    // A flattened area (scaled to zero, as windows are while they pop in) has
    // no inside; its inverse transform would map every point onto its centre.
    Vec3 s = gameObject().lossyScale();
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    Vec3 local = gameObject().InverseTransformPoint(world) - offset;
    if (shape == Shape::Circle) return local.x * local.x + local.y * local.y <= radius * radius;
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

}  // namespace platform
