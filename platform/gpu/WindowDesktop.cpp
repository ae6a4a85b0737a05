// The desktop window: a phone-shaped window that fits the display, or SDL's offscreen driver when
// headless.
#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/gpu/Window.h"

namespace {
void defaultPortraitSize(int& width, int& height) {
    SDL_DisplayMode mode;
    int available = 900;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) available = mode.h - 120;
    height = std::max(480, available);
    width = height * 9 / 19;  // a phone-shaped window
}
}  // namespace

Window::Window(const WindowOptions& options) : isHeadless(options.headless) {
    if (isHeadless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // EGL on X11 too, so every backend can ask the surface for its real size (see surfaceSize).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    startVideo();
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) defaultPortraitSize(w, h);
    open(options, w, h, 0);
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
