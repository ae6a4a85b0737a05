// Writes a random tune into three step sequencers (component): a continuous 16-step walk, a sparse
// melody and a dense second line, all following one random walk over the positions of a scale.
// It writes a first tune when it starts; the finger-driven music (FingerMusic) asks for new ones.
// Main thread only. The sequencers belong to the scene; the generator only refers to them.
#pragma once
#include <vector>

#include "platform/engine/Component.h"

class StepSequencer;

class SequenceGenerator : public Component {
public:
    StepSequencer* sequencer = nullptr;  // gets the continuous walk
    StepSequencer* melody = nullptr;     // gets the sparse melody
    StepSequencer* second = nullptr;     // gets the dense second line
    std::vector<int> scale{0, 2, 4, 7, 9};  // semitone offsets of the scale within one octave
    int minNote = 24;                    // key of walk position 0
    int octaveSpan = 2;                  // octaves the walk covers
    float minDensity = 0.5f;             // lower bound of the melody's note probability
    float maxDensity = 1.f;              // upper bound of the melody's note probability

    void start() override { Generate(); }

    // Clears the three sequencers and writes a new tune into them.
    void Generate();
    // The key of walk position `note`: minNote + 12 per whole scale passed + the scale offset.
    int GetKeyFromRandomWalk(int note) const;
    // One random step of -3..2 from `current`, reflected back into 0..max.
    int GetNextNote(int current, int max) const;
    // Reflects a stepped position into 0..max: above max mirrors at max, below 0 mirrors at 0.
    // Steps too large for a tiny range are brought in by repeating that, so the result always
    // lies in 0..max.
    static int reflectIntoRange(int next, int max);

private:
    // Adds a line of one-step notes to `target` from step 1 on (after its first note): each step
    // holds a new note with a probability drawn from dMin..dMax, otherwise the last note is held
    // two steps longer. `length` is the melody's loop length; `cur` walks on.
    void writeLine(StepSequencer& target, int length, float dMin, float dMax, int& cur, int max);
};
