/*
 * Derives the pixels per interface unit afresh from window size and density on each call, unless
 * scaleFactor fixes it.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/gpu/Screen.h"
#include "platform/ui/DisplayMetrics.h"

float Canvas::pixelsPerUnit() const {
    if (scaleFactor > 0) return scaleFactor;
    float shortSide = float(std::min(Screen::width(), Screen::height()));
    float scale = std::max(DisplayMetrics::density(), shortSide / 720.0f);
    float longSide = float(std::max(Screen::width(), Screen::height()));
    // A 1080 x 1920 window at density 1 starts at 1.5; a minimumLongSide of 1600 lowers that to
    // 1.2.
    if (minimumLongSide > 0) scale = std::min(scale, longSide / minimumLongSide);
    return std::max(scale, 0.25f);
}
