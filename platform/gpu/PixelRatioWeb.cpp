// The page's library (library_vortelle.js) caps the ratio at Module.vortelleAdaptedPixelRatio when
// it is set; a resize event makes SDL size the canvas again at the new ratio.
#include <emscripten.h>

#include "platform/gpu/PixelRatio.h"

namespace {
EM_JS(int, vortelle_pixel_ratio_steps, (), {
    var ratio = Math.min((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1, Module['vortelleMaxPixelRatio'] || 2);
    return Math.max(0, Math.ceil((ratio - 1) / 0.5 - 1e-6));
});

EM_JS(void, vortelle_lower_pixel_ratio, (int steps), {
    var ratio = Math.min((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1, Module['vortelleMaxPixelRatio'] || 2);
    var wanted = steps > 0 ? Math.max(1, ratio - 0.5 * steps) : 0;
    if ((Module['vortelleAdaptedPixelRatio'] || 0) === wanted) return;
    Module['vortelleAdaptedPixelRatio'] = wanted;
    window.dispatchEvent(new Event('resize'));
});
}  // namespace

int PixelRatio::steps() { return vortelle_pixel_ratio_steps(); }

void PixelRatio::lower(int steps) { vortelle_lower_pixel_ratio(steps); }
