// The sound a run of the app wrote through SDL's `disk` audio driver: interleaved 32-bit float
// stereo frames at 48 kHz (what AudioDevice asks for and the disk driver grants as asked), read
// whole, with the few measures the sound tests listen with: onsets, levels, a spectrum probe.
#pragma once
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

class DiskAudio {
public:
    static constexpr int rate = 48000;  // frames per second

    explicit DiskAudio(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t frames = bytes.size() / (2 * sizeof(float));
        samples.resize(frames * 2);
        std::copy_n(bytes.data(), frames * 2 * sizeof(float), reinterpret_cast<char*>(samples.data()));
        mono.resize(frames);
        for (size_t i = 0; i < frames; ++i) mono[i] = 0.5f * (samples[2 * i] + samples[2 * i + 1]);
    }

    long frames() const { return static_cast<long>(mono.size()); }
    double seconds() const { return static_cast<double>(frames()) / rate; }
    static long at(double second) { return static_cast<long>(second * rate); }

    // First frame at or after `from` whose magnitude (either channel) passes `threshold`; -1 if none.
    long firstAbove(float threshold, long from = 0) const {
        for (long i = std::max(0L, from); i < frames(); ++i)
            if (std::fabs(samples[2 * i]) > threshold || std::fabs(samples[2 * i + 1]) > threshold) return i;
        return -1;
    }
    // Largest magnitude of either channel in [from, to).
    float peak(long from = 0, long to = -1) const {
        float p = 0;
        for (long i = clampFrom(from); i < clampTo(to); ++i)
            p = std::max({p, std::fabs(samples[2 * i]), std::fabs(samples[2 * i + 1])});
        return p;
    }
    // Root mean square of the mono mix over [from, to), in dB full scale (-200 for silence).
    double rmsDb(long from, long to) const {
        double sum = 0;
        const long a = clampFrom(from), b = clampTo(to);
        for (long i = a; i < b; ++i) sum += static_cast<double>(mono[i]) * mono[i];
        return b > a && sum > 0 ? 10 * std::log10(sum / (b - a)) : -200;
    }
    // Largest jump between neighbouring mono samples in [from, to): a click shows as a jump far
    // beyond what the music's own slopes make.
    float largestStep(long from = 0, long to = -1) const {
        float step = 0;
        for (long i = clampFrom(from) + 1; i < clampTo(to); ++i) step = std::max(step, std::fabs(mono[i] - mono[i - 1]));
        return step;
    }
    // Energy of the mono mix at `hz` over [from, to), Hann-windowed (a single-bin Fourier probe).
    double energyAt(double hz, long from, long to) const {
        const long a = clampFrom(from), b = clampTo(to), n = b - a;
        double re = 0, im = 0;
        for (long i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / std::max(1L, n - 1));
            const double phase = 2 * M_PI * hz * i / rate;
            re += w * mono[a + i] * std::cos(phase);
            im -= w * mono[a + i] * std::sin(phase);
        }
        return re * re + im * im;
    }
    // The frequency in [lowHz, highHz] (1 Hz steps) with the most energy over [from, to).
    double strongestBetween(double lowHz, double highHz, long from, long to) const {
        double best = lowHz, bestEnergy = -1;
        for (double hz = lowHz; hz <= highHz; hz += 1) {
            const double e = energyAt(hz, from, to);
            if (e > bestEnergy) best = hz, bestEnergy = e;
        }
        return best;
    }
    // Share of the energy of [from, to) above `hz`, in dB (0: all of it): the mono mix through a
    // fourth-order Butterworth high-pass (two RBJ biquads) against the mix itself.
    double shareAboveDb(double hz, long from, long to) const {
        const double w = 2 * M_PI * hz / rate, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w);
        const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
        double x1[2]{}, x2[2]{}, y1[2]{}, y2[2]{}, above = 0, total = 0;
        for (long i = clampFrom(from); i < clampTo(to); ++i) {
            double v = mono[i];
            total += v * v;
            for (int s = 0; s < 2; ++s) {
                const double y = b0 * v + b1 * x1[s] + b0 * x2[s] - a1 * y1[s] - a2 * y2[s];
                x2[s] = x1[s], x1[s] = v, y2[s] = y1[s], y1[s] = y, v = y;
            }
            above += v * v;
        }
        return total > 0 && above > 0 ? 10 * std::log10(above / total) : -200;
    }

private:
    long clampFrom(long from) const { return std::clamp(from, 0L, frames()); }
    long clampTo(long to) const { return to < 0 ? frames() : std::clamp(to, 0L, frames()); }

    std::vector<float> samples;  // interleaved left, right
    std::vector<float> mono;     // (left + right) / 2
};
