// The fluid's frame cost at 1080 × 2340 portrait with the built-in default settings and one finger
// moving, on the real passes and on a floor: the very same sequence of passes on the same targets
// drawn with a trivial copy shader. Prints one line per "Resolution", the default (1536) last:
//   frame_ms <x> floor_ms <y> ratio <x/y>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "tests/gpu/GpuTestContext.h"
#include "tests/unit/simulation/SimHarness.h"

namespace {
constexpr int frames = 200;

Shader copyShader() {
    std::vector<std::pair<std::string, std::string>> passes;
    for (const auto& name : NavierStokesSim::passNames())
        passes.emplace_back(name, "in vec2 vUv;\nout vec4 fragColor;\nuniform sampler2D uSource;\n"
                                  "void main() { fragColor = texture(uSource, vUv); }\n");
    return Shader(passes);
}

// Median milliseconds of one frame (fixed steps with the finger's splats, then the frame step).
double run(int resolution, const Shader* shader) {
    SimHarness h(1080, 2340, true);
    h.setList("Fluid", "Resolution", resolution);
    h.sim->NavierStokesSimShader = shader;
    h.begin();
    Finger finger;
    std::vector<double> times;
    for (int i = 0; i < frames + 10; ++i) {
        float a = i * 0.05f;
        finger.previousPosition = finger.currentPosition;
        finger.currentPosition = {540 + 300 * std::cos(a), 1170 + 600 * std::sin(a)};
        auto start = std::chrono::steady_clock::now();
        h.sim->Splat(finger, "default");
        h.frame();
        Graphics::finish();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i >= 10) times.push_back(ms);  // the first frames warm the pool and the driver
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}
}  // namespace

int main() {
    GpuTestContext::ensure();
    Shader floor = copyShader();
    for (int resolution : {1024, 2048, 1536}) {
        double frame = run(resolution, nullptr), base = run(resolution, &floor);
        std::printf("resolution %d frame_ms %.2f floor_ms %.2f ratio %.2f\n", resolution, frame, base, frame / base);
        if (resolution == 1536) std::printf("frame_ms %.2f floor_ms %.2f ratio %.2f\n", frame, base, frame / base);
        std::fflush(stdout);
    }
    return 0;
}
