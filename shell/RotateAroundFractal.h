// Turns its object slowly about the world's vertical axis (20 degrees a second), for the fractal
// backdrop. The object's turn is kept as an angle the drawing reads.
#pragma once
#include "platform/engine/Component.h"

class Material;

class RotateAroundFractal : public Component {
public:
    Material* fractal = nullptr;  // not used by its operations
    float angleDegrees = 0;       // current turn about the vertical axis, 0..360

    void update() override;
};
