// One band-limited oscillator: a phase in 0..1 advanced by a per-sample increment (frequency /
// sample rate). Saw and square use polyBLEP corrections so high notes do not alias; the sine is a
// polynomial, cheap enough for every voice. Owned by SynthVoice; audio thread only.
#pragma once
#include <cmath>

enum class Waveform { Sine, Triangle, Saw, Square };

class Oscillator {
public:
    void reset(float startPhase = 0) { phase = startPhase - std::floor(startPhase); }

    // The next sample in -1..1; `increment` is cycles per sample (below 0.5).
    float next(Waveform wave, float increment) {
        const float t = phase;
        phase += increment;
        if (phase >= 1) phase -= 1;
        switch (wave) {
            case Waveform::Sine: return sine(t);
            case Waveform::Triangle: return 1 - 4 * std::fabs(t - 0.5f);
            case Waveform::Saw: return 2 * t - 1 - blep(t, increment);
            case Waveform::Square: {
                float shifted = t + 0.5f;
                if (shifted >= 1) shifted -= 1;
                return (t < 0.5f ? 1.f : -1.f) + blep(t, increment) - blep(shifted, increment);
            }
        }
        return 0;
    }

    // sin(2 pi t) from a triangle bent by an odd polynomial (error below 2e-4).
    static float sine(float t) {
        const float x = 1 - 4 * std::fabs(t - 0.25f - std::floor(t + 0.25f));
        const float x2 = x * x;
        return x * (1.5707963f - x2 * (0.6459640f - x2 * (0.0796926f - x2 * 0.0046818f)));
    }

private:
    // The polyBLEP residual around a step of the waveform at phase 0.
    static float blep(float t, float dt) {
        if (dt <= 0) return 0;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }

    float phase = 0;  // position in the cycle, 0..1
};
