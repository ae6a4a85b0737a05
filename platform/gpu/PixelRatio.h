// The last rungs of adaptive quality: fewer canvas pixels per CSS pixel on the web, where a phone's
// fill rate is what a slow frame usually runs out of. The desktop window has no such ratio to give
// up, so there the ladder has no such rung (PixelRatioDesktop.cpp does nothing). On the web the
// page's canvas is resized at the lowered ratio (PixelRatioWeb.cpp); the screen's width changes and
// the simulation rebuilds as for any resize. Main thread only.
#pragma once

class PixelRatio {
public:
    static int steps();              // how far the ratio can go down, in half steps to at least 1
    static void lower(int steps);    // 0: the page's own ratio again
};
