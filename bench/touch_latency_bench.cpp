// How many rendered frames pass from a touch event to the first frame whose displayed picture shows
// the finger's dye, on the real passes (EGL, llvmpipe) at 540 × 1170 with the built-in defaults. The
// event arrives between frames, as a polled one does; each frame then runs its fixed steps (where
// the finger splats) and its frame step (where `result` is composed). Prints the worst case over
// several phases of the fixed-step accumulator:
//   touch_to_dye_frames <n> fixed_steps_before <m>
#include <algorithm>
#include <cstdio>

#include "platform/input/TouchInput.h"
#include "tests/gpu/GpuTestContext.h"
#include "tests/unit/simulation/SimHarness.h"

namespace {
// Brightness of `result` at a window pixel (origin top left), as the display shows it.
float shownBrightness(NavierStokesSim& sim, Vector2 windowPixel, int width, int height) {
    auto pixels = Graphics::readPixels(*sim.result);
    int w = sim.result->width(), h = sim.result->height();
    Vector2 facility = TouchInput::fromWindowPixel(windowPixel);
    int x = std::clamp(static_cast<int>((1 - facility.x / width) * w), 0, w - 1);
    int y = std::clamp(static_cast<int>((1 - facility.y / height) * h), 0, h - 1);
    const float* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
    return p[0] + p[1] + p[2];
}

struct Latency { int frames; int fixedSteps; };

Latency measure(int phaseFrames) {
    const int width = 540, height = 1170;
    SimHarness h(width, height, true);
    TouchInput touch;
    touch.connect(h.host);
    int fixedSteps = 0;
    auto hook = h.host.beforeFixedStep;
    h.host.beforeFixedStep = [&] {
        if (hook) hook();
        ++fixedSteps;
    };
    h.begin();
    for (int i = 0; i < 30 + phaseFrames; ++i) h.frame();  // past the start, at a chosen accumulator phase
    Vector2 at{270, 585};
    float before = shownBrightness(*h.sim, at, width, height);
    touch.handleEvent(TouchInput::scriptedTouch(TouchInput::Phase::Down, 0, at));
    touch.handleEvent(TouchInput::scriptedTouch(TouchInput::Phase::Move, 0, {at.x + 8, at.y}));
    fixedSteps = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        h.frame();
        Graphics::finish();
        if (shownBrightness(*h.sim, at, width, height) > before + 0.05f) return {frame, fixedSteps};
    }
    return {-1, fixedSteps};
}
}  // namespace

int main() {
    GpuTestContext::ensure();
    Latency worst{0, 0};
    for (int phase = 0; phase < 6; ++phase) {  // 6 frames of 1/60 s cover every phase of the 0.02 s step
        Latency l = measure(phase);
        std::printf("phase %d: touch_to_dye_frames %d fixed_steps_before %d\n", phase, l.frames, l.fixedSteps);
        if (l.frames < 0 || l.frames > worst.frames) worst = l;
        if (l.frames < 0) break;
    }
    std::printf("touch_to_dye_frames %d fixed_steps_before %d\n", worst.frames, worst.fixedSteps);
    return worst.frames > 0 ? 0 : 1;
}
