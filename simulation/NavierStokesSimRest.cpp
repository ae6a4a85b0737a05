// The fluid at rest: once nothing stirs it and its velocity has settled, the frame step neither
// simulates nor composes, so an untouched screen costs next to nothing; anything that stirs or
// changes the picture wakes it within the frame.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Host.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTargetPool.h"
#include "platform/input/TouchInput.h"
#include "platform/sys/Log.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/NavierStokesSim.h"

namespace {
double now() { return Host::exists() ? Host::current().time().time : 0.0; }

std::string frameWords(long long fluidFrames) {
    long long frame = Host::exists() ? Host::current().time().frameCount : 0;
    return "at frame " + std::to_string(frame) + " (fluid frames " + std::to_string(fluidFrames) + ")";
}
}  // namespace

void NavierStokesSim::wake() {
    awakeUntil = now() + awakeFor;
    settledSince = -1;
    if (!resting) return;
    resting = false;
    Log::write("Fluid moving again " + frameWords(fluidFrames));
}

namespace {
// The largest of the first `channels` channels over the texels; infinite when nothing could be read.
float peakOf(const std::vector<float>& texels, int channels) {
    if (texels.empty()) return std::numeric_limits<float>::infinity();  // no GL: never at rest
    float peak = 0;
    for (size_t i = 0; i + 3 < texels.size(); i += 4)
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(texels[i + c]));
    return std::isfinite(peak) ? peak : std::numeric_limits<float>::infinity();
}
}  // namespace

bool NavierStokesSim::settled() {
    if (!velocity || !density) return true;
    float speed = peakOf(Graphics::readPixels(velocity->Get()), 2);
    if (!std::isfinite(speed)) return false;
    // Still, and the dye keeps its strength ("Durability" at its top): nothing on screen changes.
    double durability = Settings ? Settings->getInt("Fluid", "Durability") : 0;
    if (speed < restSpeed && durability == 4) return true;
    // Still swirling (vorticity confinement keeps a fluid turning for long), or still fading:
    // settled once the dye is below what a screen shows, read at the solver's coarse grid.
    auto [w, h] = grid(simLongSide());
    RenderTarget& sample = RenderTargetPool::getTemporary(w, h, RenderTextureFormat::ARGBHalf);
    carryOver(density->Get(), sample, false);
    float dye = peakOf(Graphics::readPixels(sample), 3);
    RenderTargetPool::releaseTemporary(&sample);
    return dye < invisibleDye;
}

bool NavierStokesSim::rests() {
    TouchInput* touch = TouchInput::current();
    // What keeps stirring: a finger (even one held still), the made-up fingers, the tilt.
    if ((touch && !touch->fingers().empty()) || flag("Autopilot", "Enabled") || flag("Device", "Gyrosensor")) wake();
    if (resting) return true;
    double t = now();
    if (t < awakeUntil || t < nextRestCheck) return false;
    // Reading back waits for the GPU: a few times a second, and only once nothing has stirred for a while.
    nextRestCheck = t + restCheckEvery;
    if (!settled()) {
        settledSince = -1;
        return false;
    }
    if (settledSince < 0) settledSince = t;
    if (t - settledSince < restAfter) return false;
    resting = true;
    Log::write("Fluid at rest " + frameWords(fluidFrames));
    return true;
}
