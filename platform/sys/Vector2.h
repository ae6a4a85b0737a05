// A 2-D vector of floats: screen positions in pixels, movements, texture coordinates.
#pragma once
#include <cmath>

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Orders points so they can key a std::map (the colour per finger start position).
    constexpr bool operator<(const Vector2& o) const { return x < o.x || (x == o.x && y < o.y); }
};
