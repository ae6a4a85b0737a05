/*
 * Converts colours between HSV, hexadecimal text and float channels, and blends two of them.
 */
#include "platform/sys/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

Color Color::fromHSV(float h, float s, float v) {
    // Keeps only the fractional part, so hues 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    float c = v * s;
    float hp = h * 6.0f;
    float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp) % 6) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    // Lifts all three channels equally so that the largest equals v. With h = 0.5 and s = v = 1,
    // hp is 3, c and x are both 1, and case 3 gives cyan.
    float m = v - c;
    return {r + m, g + m, b + m, 1.0f};
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> Color::parseHtml(const std::string& text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give i = 0, 2, 4 and nine add 6, so i + 2 stays inside the text; without a
    // fourth pair alpha keeps its 1.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::toHtmlRGB() const {
    // Clamping first keeps an out-of-range channel to two digits, which the 8-byte buffer relies
    // on; 0.5 rounds to 128, written as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    return buffer;
}

Color Color::lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
