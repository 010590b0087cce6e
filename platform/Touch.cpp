#include "platform/Touch.h"

#include <algorithm>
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

bool Collider2D::ContainsPadded(Vec3 world, float minSize) const {
    Vec3 s = gameObject().lossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    if (sx < 1e-6f || sy < 1e-6f) return false;
    Vec3 local = gameObject().InverseTransformPoint(world) - offset;
    if (shape == Shape::Circle) {
        // Scaled unevenly, the padded circle is an ellipse in local units.
        const float rx = std::max(radius, minSize * 0.5f / sx), ry = std::max(radius, minSize * 0.5f / sy);
        return (local.x * local.x) / (rx * rx) + (local.y * local.y) / (ry * ry) <= 1;
    }
    return std::fabs(local.x) <= std::max(size.x * 0.5f, minSize * 0.5f / sx) &&
           std::fabs(local.y) <= std::max(size.y * 0.5f, minSize * 0.5f / sy);
}

float Collider2D::DistanceTo(Vec3 world) const {
    Vec3 s = gameObject().lossyScale();
    Vec3 local = gameObject().InverseTransformPoint(world) - offset;
    if (shape == Shape::Circle) {
        const float dx = local.x * std::fabs(s.x), dy = local.y * std::fabs(s.y);
        return std::max(0.0f, std::sqrt(dx * dx + dy * dy) - radius * std::max(std::fabs(s.x), std::fabs(s.y)));
    }
    const float dx = std::max(0.0f, std::fabs(local.x) - size.x * 0.5f) * std::fabs(s.x);
    const float dy = std::max(0.0f, std::fabs(local.y) - size.y * 0.5f) * std::fabs(s.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace platform
