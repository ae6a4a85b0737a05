// One sounding note of an instrument: oscillators into the resonant filter, shaped by the
// amplitude, filter and pitch envelopes. SynthInstrument owns a fixed set of these and hands each
// block the live controls (automated cutoff and resonance, the LFO). Audio thread only.
#pragma once
#include <cstdint>

#include "platform/audio/Envelope.h"
#include "platform/audio/Oscillator.h"
#include "platform/audio/ResonantFilter.h"
#include "platform/audio/SynthPatch.h"

class SynthVoice {
public:
    // Controls shared by every voice of the instrument for one block.
    struct Controls {
        float cutoffHz;        // automated base cutoff, Hz
        float resonance;       // automated resonance, 0..1
        float filterEnvOctaves;
        float detuneCents;
        float level;           // automated level factor, 0..1
        float lfo;             // LFO value, -1..1
    };

    // Starts (or restarts) the note; it releases after `lengthFrames` (0: held until release()).
    void start(int key, float velocity, long long lengthFrames, const SynthPatch& patch, float sampleRate, long long order);
    void release();

    // Adds `frames` samples of this voice to `mono`.
    void render(float* mono, int frames, const SynthPatch& patch, const Controls& controls, float sampleRate);

    bool active() const { return amp.active(); }
    bool releasing() const { return amp.releasing(); }
    int key() const { return noteKey; }
    long long order() const { return startOrder; }
    float level() const { return amp.value(); }

private:
    float noise();

    Oscillator osc1, osc2, sub;
    ResonantFilter filter;
    Envelope amp, filterEnv;
    int noteKey = -1;
    float velocity = 0;          // 0..1
    long long remaining = 0;     // frames until the note releases; 0 when held or released
    long long startOrder = 0;    // for stealing the oldest voice
    float pitchDrop = 0;         // current pitch offset, semitones
    std::uint32_t noiseState = 0x1234567u;
};
