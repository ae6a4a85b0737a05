// An RGBA colour of four floats in 0..1, with the conversions the app needs: hue to RGB and the
// "#RRGGBB" text the settings document stores.
#pragma once
#include <optional>
#include <string>

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color&) const = default;

    // Hue, saturation and value in 0..1 (hue wraps) to an opaque colour.
    static Color fromHSV(float h, float s, float v);
    // Parses "#RRGGBB" or "#RRGGBBAA" (case-insensitive); nothing for any other text.
    static std::optional<Color> parseHtml(const std::string& text);
    // "#RRGGBB" in upper-case digits, alpha left out.
    std::string toHtmlRGB() const;
    // Linear interpolation between two colours, t clamped to 0..1.
    static Color lerp(const Color& a, const Color& b, float t);
};
