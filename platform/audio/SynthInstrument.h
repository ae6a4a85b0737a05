// One synthesizer instrument inside the engine: its patch, a fixed set of voices, the automation
// slot values and the note-ons waiting from the main thread. AudioEngine owns it; SynthController
// is its main-thread handle.
// Thread rules: queueNote() and setAutomation() are called with the engine's control lock held
// (SynthController does that); noteOn() and render() run on the audio thread, also under that lock.
// Nothing here allocates after construction.
#pragma once
#include <array>

#include "platform/audio/SmoothedValue.h"
#include "platform/audio/SynthPatch.h"
#include "platform/audio/SynthVoice.h"

class SynthInstrument {
public:
    static constexpr int maxVoices = 8;
    static constexpr int maxSlots = 16;
    static constexpr int maxPending = 64;  // note-ons waiting for the next block
    static constexpr int maxBlock = 64;    // frames per render() call

    explicit SynthInstrument(SynthPatch patch);
    void prepare(float sampleRate, int blockFrames);  // main thread, under the control lock
    const SynthPatch& patch() const { return sound; }

    // --- Main thread, under the control lock --------------------------------------------------
    // Note-on with a length in seconds; false when the queue is full (the note is dropped).
    bool queueNote(int key, float velocity, float seconds);
    // Slot i takes a 0..1 control; ignored (false) when the patch has fewer than i + 1 slots.
    bool setAutomation(int slot, float value);
    float automation(int slot) const;
    int slotCount() const;

    // --- Audio thread -------------------------------------------------------------------------
    // Starts a note now; a key already sounding is retriggered rather than doubled.
    void noteOn(int key, float velocity, long long lengthFrames);
    // Renders the next `frames` samples (at most maxBlock) into output().
    void render(int frames);
    const float* output() const { return out.data(); }
    int activeVoices() const;

private:
    struct Pending {
        int key;
        float velocity;
        float seconds;
    };
    SynthVoice& pickVoice(int key);
    SynthVoice::Controls controls();

    SynthPatch sound;
    float sampleRate = 48000;
    std::array<SynthVoice, maxVoices> voices{};
    std::array<float, maxSlots> slotValues{};         // the controls as set, 0..1
    std::array<SmoothedValue, maxSlots> slotSmoothed;  // glided per block
    std::array<Pending, maxPending> pending{};
    std::array<float, maxBlock> out{};  // mono output of the last block
    int pendingCount = 0;
    long long noteCounter = 0;
    float lfoPhase = 0;  // cycles, 0..1
    int blockFrames = 32;
};
