// A stretch of stereo output rendered straight from an AudioEngine, with the measurements the
// audio and music tests check: peak, RMS over a window, and the power at one frequency.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioEngine.h"

struct RenderedAudio {
    std::vector<float> samples;  // interleaved left, right
    int sampleRate = 48000;

    static RenderedAudio of(AudioEngine& engine, double seconds, int blockFrames = 512) {
        RenderedAudio out;
        out.sampleRate = engine.sampleRate();
        const int frames = static_cast<int>(seconds * out.sampleRate);
        out.samples.resize(static_cast<size_t>(frames) * 2);
        for (int done = 0; done < frames; done += blockFrames)
            engine.render(out.samples.data() + static_cast<size_t>(done) * 2, std::min(blockFrames, frames - done), 2);
        return out;
    }

    int frames() const { return static_cast<int>(samples.size() / 2); }
    float mono(int frame) const { return 0.5f * (samples[2 * frame] + samples[2 * frame + 1]); }
    int frameAt(double seconds) const {
        return static_cast<int>(std::clamp(seconds * sampleRate, 0.0, static_cast<double>(frames())));
    }

    float peak(double from = 0, double to = 1e9) const {
        float p = 0;
        for (int i = frameAt(from) * 2; i < frameAt(to) * 2; ++i) p = std::max(p, std::fabs(samples[i]));
        return p;
    }
    float rms(double from, double to) const {
        double sum = 0;
        const int a = frameAt(from), b = frameAt(to);
        for (int i = a; i < b; ++i) sum += mono(i) * mono(i);
        return b > a ? static_cast<float>(std::sqrt(sum / (b - a))) : 0.f;
    }
    // Goertzel power of the mono mix at `hz`, over a Hann-windowed span.
    double powerAt(double hz, double from, double to) const {
        const int a = frameAt(from), b = frameAt(to), n = b - a;
        const double w = 2 * M_PI * hz / sampleRate, coef = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (int i = 0; i < n; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / std::max(1, n - 1));
            const double s0 = mono(a + i) * hann + coef * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - coef * s1 * s2;
    }
};
