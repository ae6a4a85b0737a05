// The sound of one synthesizer instrument: two oscillators with a sub and noise, a resonant
// low-pass with its own envelope and LFO, an amplitude envelope, a pitch drop for percussive hits,
// and the automation slots that map a 0..1 control onto a parameter. Built on the main thread
// (input/MusicPatches) and copied into the instrument, which only reads it.
#pragma once
#include <vector>

#include "platform/audio/Envelope.h"
#include "platform/audio/Oscillator.h"

struct SynthPatch {
    enum class Target { Cutoff, Resonance, FilterEnvelope, Detune, Level };
    struct Slot {
        Target target = Target::Cutoff;
        float low = 0, high = 1;  // parameter value at control 0 and 1 (cutoff: Hz, glided exponentially)
        float initial = 0.5f;     // control value before anyone sets the slot, 0..1
    };

    // --- Oscillators ------------------------------------------------------------------------
    Waveform wave1 = Waveform::Saw;
    Waveform wave2 = Waveform::Saw;
    float mix2 = 0.5f;          // share of oscillator 2, 0..1
    float detuneCents = 7;      // oscillator 2 against oscillator 1, cents
    int octave2 = 0;            // oscillator 2 octave offset
    float subLevel = 0;         // sine one octave below, 0..1
    float noiseLevel = 0;       // white noise, 0..1
    float vibratoCents = 0;     // LFO depth on pitch, cents
    int transpose = 0;          // semitones added to every key

    // --- Filter -----------------------------------------------------------------------------
    float cutoffHz = 2000;      // base cutoff at key 60, Hz
    float resonance = 0.2f;     // 0..1
    float keyTracking = 0.5f;   // how far the cutoff follows the key, 0..1
    float filterEnvOctaves = 2; // filter envelope depth, octaves above the cutoff
    float lfoHz = 0.2f;         // LFO rate, Hz
    float lfoOctaves = 0;       // LFO depth on the cutoff, octaves

    // --- Envelopes --------------------------------------------------------------------------
    Envelope::Shape amp{0.005f, 0.3f, 0.6f, 0.3f};
    Envelope::Shape filter{0.002f, 0.25f, 0.2f, 0.3f};
    float pitchDropSemitones = 0;  // start this far above the key ...
    float pitchDropSeconds = 0.05f;  // ... and fall back with this time constant

    // --- Output -----------------------------------------------------------------------------
    float gain = 0.25f;         // per-note level at velocity 1
    int polyphony = 6;          // voices, 1..8; a new note steals the oldest
    float pan = 0;              // -1 left .. 1 right
    float echoSend = 0;         // share sent to the engine's ping-pong echo, 0..1

    std::vector<Slot> slots;    // automation slots 0..15
};
