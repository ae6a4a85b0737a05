#include "settings/SliderText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string SliderText::shown(float value) {
    // In float, as the slider holds it: 2.395f shows as "2.4", its double as "2.39".
    float hundredths = std::nearbyint(value * 100.0f);  // the default rounding mode: halves to even
    float rounded = hundredths / 100.0f;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", double(rounded));
    return buffer;
}

double SliderText::value(float value) { return std::strtod(shown(value).c_str(), nullptr); }
