// The screen size the simulation measures: the window's drawable pixels, or a size that tests set.
// Callers: NavierStokesSim (grids, splat positions), the display plane. Main thread only.
#pragma once
#include <optional>

class Screen {
public:
    static int width();   // pixels; 0 when there is neither a window nor an override
    static int height();
    static void setOverride(int width, int height);  // tests: pretend to be a screen of this size
    static void clearOverride();

private:
    struct Size { int width, height; };
    static std::optional<Size>& override();
};
