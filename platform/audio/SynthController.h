// A synthesizer voice as the scene sees it (component): it plays notes and has numbered
// automation slots. It creates its instrument in the engine from a patch and removes it when
// destroyed; an AudioSource outputs it and StepSequencers play into it.
// Main thread only (each call takes the engine's control lock for a few assignments).
#pragma once
#include "platform/audio/SynthPatch.h"
#include "platform/engine/Component.h"

class AudioEngine;
class SynthInstrument;

class SynthController : public Component {
public:
    SynthController(AudioEngine& engine, SynthPatch patch);
    ~SynthController() override;

    // Note-on with a key (MIDI number), velocity 0..1 and a length in seconds, after which the note
    // is released. Heard from the next audio block.
    void noteOn(int key, float velocity, float seconds);
    // Sets automation slot `slot` (0..15) to `value` (clamped to 0..1); ignored when the patch has
    // fewer than slot + 1 slots.
    void setAutomation(int slot, float value);
    float automation(int slot) const;
    int slotCount() const;

    AudioEngine& engine() const { return audio; }
    SynthInstrument* instrument() const { return synth; }

private:
    AudioEngine& audio;
    SynthInstrument* synth;  // owned by the engine
};
