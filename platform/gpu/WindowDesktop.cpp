// The desktop window: a phone-shaped window that fits the display, or SDL's offscreen driver when
// headless.
#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/gpu/Window.h"
#include "platform/sys/Log.h"

namespace {
void defaultPortraitSize(int& width, int& height) {
    SDL_DisplayMode mode;
    int available = 900;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) available = mode.h - 120;
    height = std::max(480, available);
    width = height * 9 / 19;  // a phone-shaped window
}
// Shrinks w x h, keeping its shape, to fit into roomW x roomH; false when it fits already.
bool fitInto(int& w, int& h, int roomW, int roomH) {
    if (roomW <= 0 || roomH <= 0 || (w <= roomW && h <= roomH)) return false;
    double scale = std::min(double(roomW) / w, double(roomH) / h);
    w = std::max(1, int(w * scale));
    h = std::max(1, int(h * scale));
    return true;
}
}  // namespace

Window::Window(const WindowOptions& options) : isHeadless(options.headless) {
    if (isHeadless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // EGL on X11 too, so every backend can ask the surface for its real size (see surfaceSize).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    startVideo();
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) defaultPortraitSize(w, h);
    const int askedW = w, askedH = h;
    SDL_Rect usable{};
    // A window larger than the screen would put the buttons at its edges out of reach.
    bool fitted = !isHeadless && !options.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
                  fitInto(w, h, usable.w, usable.h);
    open(options, w, h, 0);
    // The window manager's frame counts too, once the window has one.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!isHeadless && !options.fullscreen && usable.w > 0 && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
        fitInto(w, h, usable.w - left - right, usable.h - top - bottom)) {
        setSize(w, h);
        fitted = true;
    }
    if (fitted)
        Log::write("The window of " + std::to_string(askedW) + "x" + std::to_string(askedH) + " is larger than the screen's " +
                   std::to_string(usable.w) + "x" + std::to_string(usable.h) + ": opened at " + std::to_string(w) + "x" +
                   std::to_string(h));
    // A desktop window is not resized below this; a page's canvas follows the page, however narrow.
    SDL_SetWindowMinimumSize(window, WindowOptions::minimumSide, WindowOptions::minimumSide);
}

float Window::displayDpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (isHeadless || display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
    return ddpi;
}

WindowInsets Window::safeAreaInsets() const { return {}; }

bool Window::showsIcon() { return true; }
