#pragma once
// Small value types shared by the engine layer and the game.
#include <cmath>
#include <cstdint>

namespace platform {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0) : x(ax), y(ay), z(az) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};

// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// A rectangle in texture space (0..1, origin at the texture's top-left, v down).
struct UvRect {
    float u = 0, v = 0, w = 1, h = 1;
    constexpr bool operator==(const UvRect&) const = default;
};

}  // namespace platform
