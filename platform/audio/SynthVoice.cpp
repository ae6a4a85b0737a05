/*
 * Renders one note by adding it to a shared mono buffer. start() loads the key, length and
 * envelopes; render() counts the length down, releases the note when it runs out and goes on until
 * the amplitude envelope ends, which frees the voice.
 */
#include "platform/audio/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace {
// Equal temperament around A4: key 69 gives 440 Hz, key 81 gives 880.
float keyToHz(float key) { return 440.f * std::exp2((key - 69.f) / 12.f); }
}  // namespace

void SynthVoice::start(int key, float vel, long long lengthFrames, const SynthPatch& patch, float sampleRate,
                       long long order) {
    if (!amp.active()) {
        // A fresh voice starts its oscillators in a known phase; a retriggered one keeps running.
        osc1.reset(0);
        osc2.reset(0.37f);
        sub.reset(0);
        filter.reset();
    }
    noteKey = key;
    velocity = std::clamp(vel, 0.f, 1.f);
    remaining = std::max(0LL, lengthFrames);
    startOrder = order;
    pitchDrop = patch.pitchDropSemitones;
    amp.start(patch.amp, sampleRate);
    filterEnv.start(patch.filter, sampleRate);
}

void SynthVoice::release() {
    remaining = 0;
    amp.release();
    filterEnv.release();
}

float SynthVoice::noise() {
    // Xorshift never turns a nonzero state into 0, so the noise can't die out.
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return static_cast<float>(noiseState) * (2.f / 4294967296.f) - 1.f;
}

void SynthVoice::render(float* mono, int frames, const SynthPatch& patch, const Controls& c, float sampleRate) {
    if (!amp.active()) return;
    // Release falls on a block boundary: with 100 frames left and 64-frame blocks, the second
    // block reaches -28 and is rendered already releasing.
    if (remaining > 0) {
        remaining -= frames;
        if (remaining <= 0) release();
    }
    // Pitch and filter are set once per block; the block is short enough that steps are inaudible.
    const float key = static_cast<float>(noteKey + patch.transpose) + pitchDrop + patch.vibratoCents * c.lfo / 100.f;
    const float nyquistGuard = 0.45f;
    const float inc1 = std::min(keyToHz(key) / sampleRate, nyquistGuard);
    const float inc2 = std::min(keyToHz(key + 12.f * patch.octave2 + c.detuneCents / 100.f) / sampleRate, nyquistGuard);
    const float incSub = inc1 * 0.5f;
    // The drop shrinks to about 37 percent per pitchDropSeconds; the floor of 1 avoids dividing by
    // zero.
    pitchDrop *= std::exp(-frames / std::max(1.f, patch.pitchDropSeconds * sampleRate));
    if (std::fabs(pitchDrop) < 1e-4f) pitchDrop = 0;

    // Offsets add in octaves: key 72 with tracking 0.5 contributes half an octave. The envelope
    // value is the one the previous block left.
    const float octaves = patch.keyTracking * (noteKey + patch.transpose - 60) / 12.f +
                          c.filterEnvOctaves * filterEnv.value() + patch.lfoOctaves * c.lfo;
    filter.set(c.cutoffHz * std::exp2(octaves), c.resonance, sampleRate);

    const float mix1 = 1.f - patch.mix2;
    const float gain = patch.gain * velocity * c.level;
    for (int i = 0; i < frames; ++i) {
        float s = mix1 * osc1.next(patch.wave1, inc1) + patch.mix2 * osc2.next(patch.wave2, inc2);
        if (patch.subLevel > 0) s += patch.subLevel * sub.next(Waveform::Sine, incSub);
        if (patch.noiseLevel > 0) s += patch.noiseLevel * noise();
        // The result is unused here, but the envelope must advance per sample to be current for
        // the next block's cutoff.
        filterEnv.next();
        mono[i] += filter.process(s) * amp.next() * gain;
    }
    filter.flushTiny();
}
