// The page's window: SDL's canvas "#canvas", whose CSS size the page sets to the whole viewport, so
// SDL follows rotation and resizing by itself. Pixels per CSS pixel come from the device pixel
// ratio, capped by the page's own library (library_vortelle.js) so a phone's fill rate holds.
// Density and safe-area insets are read from the page.
#include <emscripten.h>

#include "platform/gpu/Window.h"

namespace {
// A CSS pixel is about 1/160 inch on phones and tablets (that is how their pixel ratio is chosen)
// and 1/96 inch on desktop screens.
EM_JS(float, vortelle_page_dpi, (), {
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return (coarse ? 160 : 96) * _emscripten_get_device_pixel_ratio();
});

// The page keeps an element padded by env(safe-area-inset-*); its computed padding is the inset.
EM_JS(float, vortelle_safe_inset, (int side), {
    var probe = document.getElementById('safe-area-probe');
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var value = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom][side];
    return (parseFloat(value) || 0) * _emscripten_get_device_pixel_ratio();
});
}  // namespace

Window::Window(const WindowOptions& options) {
    startVideo();
    // The size asked for is replaced at once by the canvas's CSS size.
    open(options, options.width > 0 ? options.width : 360, options.height > 0 ? options.height : 640, 0);
}

float Window::displayDpi() const { return vortelle_page_dpi(); }

WindowInsets Window::safeAreaInsets() const {
    return {vortelle_safe_inset(0), vortelle_safe_inset(1), vortelle_safe_inset(2), vortelle_safe_inset(3)};
}

bool Window::showsIcon() { return false; }
