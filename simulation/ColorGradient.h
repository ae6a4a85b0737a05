// A colour gradient: colour keys at positions 0..1, evaluated by linear interpolation. The dye
// colour mode "colorGradient" reads NavierStokesSim::myGradients; the resource generator renders
// the very same gradients into the pictures the menu shows.
#pragma once
#include <vector>

#include "platform/sys/Color.h"

class ColorGradient {
public:
    struct Key {
        float position;  // 0..1
        Color color;
    };

    ColorGradient() = default;
    explicit ColorGradient(std::vector<Key> keys);  // sorted here; positions clamped to 0..1

    // The colour at t (clamped to 0..1); opaque black for a gradient without keys.
    Color evaluate(float t) const;
    const std::vector<Key>& keys() const { return colorKeys; }

private:
    std::vector<Key> colorKeys;
};
