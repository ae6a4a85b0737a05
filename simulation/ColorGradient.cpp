/*
 * Normalizes the keys once at construction, so evaluate() can walk them in ascending order and
 * blend the two around t.
 */
#include "simulation/ColorGradient.h"

#include <algorithm>

ColorGradient::ColorGradient(std::vector<Key> keys) : colorKeys(std::move(keys)) {
    for (auto& key : colorKeys) key.position = std::clamp(key.position, 0.0f, 1.0f);
    // Stable, so keys sharing a position keep their given order and form a hard colour step there.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const Key& a, const Key& b) { return a.position < b.position; });
}

Color ColorGradient::evaluate(float t) const {
    if (colorKeys.empty()) return Color(0, 0, 0, 1);
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= colorKeys.front().position) return colorKeys.front().color;
    for (size_t i = 1; i < colorKeys.size(); ++i) {
        const Key& a = colorKeys[i - 1];
        const Key& b = colorKeys[i];
        // With keys at 0.33 and 0.66, t = 0.5 blends about 0.52 of the way.
        if (t <= b.position) {
            float span = b.position - a.position;
            return span > 0 ? Color::lerp(a.color, b.color, (t - a.position) / span) : b.color;
        }
    }
    return colorKeys.back().color;
}
