/*
 * A positive scaleFactor wins; otherwise the largest candidate does, so 1080 by 1920 pixels at
 * density 1 give 1.5.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/gpu/Screen.h"
#include "platform/ui/DisplayMetrics.h"

float Canvas::pixelsPerUnit() const {
    if (scaleFactor > 0) return scaleFactor;
    float shortSide = float(std::min(Screen::width(), Screen::height()));
    return std::max({DisplayMetrics::density(), shortSide / 720.0f, 0.25f});
}
