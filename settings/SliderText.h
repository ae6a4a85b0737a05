// How a slider row shows its value, and the value a shared look carries for it: two decimals,
// halves to even, no trailing zeros (0.125 -> "0.12", 2.395 -> "2.4"), so a look travels at the
// precision its rows show. Plain functions; any thread.
#pragma once
#include <string>

class SliderText {
public:
    static std::string shown(float value);  // the row's value text
    static double value(float value);       // the number that text spells
};
