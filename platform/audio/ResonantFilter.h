// A resonant low-pass filter: the trapezoidal state-variable form, which stays stable for any
// cutoff and resonance and keeps its character under fast modulation. Coefficients are set once
// per control block; process() runs per sample. Owned by SynthVoice; audio thread only.
#pragma once
#include <algorithm>
#include <cmath>

class ResonantFilter {
public:
    // cutoff in Hz (kept inside 20 Hz .. 0.45 x sample rate), resonance 0..1 (1 is just short of
    // self-oscillation).
    void set(float cutoffHz, float resonance, float sampleRate) {
        const float fc = std::clamp(cutoffHz, 20.f, 0.45f * sampleRate);
        const float g = std::tan(3.14159265f * fc / sampleRate);
        const float k = 2.f - 1.94f * std::clamp(resonance, 0.f, 1.f);
        a1 = 1.f / (1.f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    float process(float input) {
        const float v3 = input - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v2;
    }

    void reset() { ic1 = ic2 = 0; }
    // Silent states are zeroed so a decaying tail never reaches denormal numbers.
    void flushTiny() {
        if (std::fabs(ic1) < 1e-15f) ic1 = 0;
        if (std::fabs(ic2) < 1e-15f) ic2 = 0;
    }

private:
    float a1 = 1, a2 = 0, a3 = 0;  // coefficients
    float ic1 = 0, ic2 = 0;        // integrator states
};
