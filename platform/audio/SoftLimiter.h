// The master limiter: gain drops at once when a sample would pass the ceiling and recovers over
// about 150 ms, so the mix never clips even with every voice at full volume; a non-finite sample
// becomes silence. Owned by AudioEngine; audio thread only.
#pragma once
#include <algorithm>
#include <cmath>

class SoftLimiter {
public:
    static constexpr float ceiling = 0.95f;  // highest output magnitude

    void setRate(float sampleRate) { recovery = 1.f - std::exp(-1.f / (0.15f * sampleRate)); }

    // Limits one stereo frame in place.
    void process(float& left, float& right) {
        if (!std::isfinite(left) || !std::isfinite(right)) left = right = 0;
        const float peak = std::max(std::fabs(left), std::fabs(right));
        const float wanted = peak * gain > ceiling ? ceiling / peak : 1.f;
        gain = wanted < gain ? wanted : gain + (wanted - gain) * recovery;
        left = std::clamp(left * gain, -ceiling, ceiling);
        right = std::clamp(right * gain, -ceiling, ceiling);
    }

    float currentGain() const { return gain; }

private:
    float gain = 1;          // current gain reduction, 0..1
    float recovery = 1e-4f;  // per-sample recovery factor
};
