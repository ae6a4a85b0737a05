// The screen's density and safe area (its size is Screen's, in platform/gpu). Read by the Canvas
// (pixels per interface unit, font size), the touch facility (scaling factor) and the menu (left
// inset). Desktop displays have no insets, so the safe area is the whole window there; in a
// browser it leaves out the page's safe-area insets (notched phones).
// Main thread only.
#pragma once
#include <optional>

#include "platform/ui/UiRect.h"

class DisplayMetrics {
public:
    static float dpi();          // dots per inch; 0 when the display reports none (headless)
    static float density();      // dpi / 160, 1 when unknown: the platform's "points" factor
    static UiRect safeArea();    // pixels, origin top left; the whole window without insets

    // Tests and the script player pretend to be another device (dpi 0: unknown).
    static void setOverride(float dpi, std::optional<UiRect> safeArea = std::nullopt);
    static void clearOverride();
};
