// The app's colour gradients, defined once: the scene assigns them to NavierStokesSim::myGradients
// and the resource generator renders them into "Gradients/Gradient0".."Gradients/Gradient7", so the
// pictures in the menu always match the colours the dye gets.
#pragma once
#include <vector>

#include "simulation/ColorGradient.h"

class BuiltinGradients {
public:
    static std::vector<ColorGradient> all();  // eight gradients, index = the picture's number
};
