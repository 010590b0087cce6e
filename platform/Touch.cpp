#include "platform/Touch.h"

#include <cmath>

namespace platform {

bool Collider2D::Contains(Vec3 world) const {
    Vec3 local = gameObject().InverseTransformPoint(world) - offset;
    if (shape == Shape::Circle) return local.x * local.x + local.y * local.y <= radius * radius;
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

}  // namespace platform
