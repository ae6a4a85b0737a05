// A 4-component float vector: shader vectors such as "texelSize" and "targetPoint".
#pragma once

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z = 0, float w = 0) : x(x), y(y), z(z), w(w) {}
    constexpr bool operator==(const Vector4&) const = default;
};
