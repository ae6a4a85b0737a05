// A step sequencer (component): a loop of `length` steps at a tempo, holding notes that it plays
// into a SynthController. The main thread edits a mirror of the notes here and writes every edit
// through to the engine's track under the control lock, so reading notes() never waits on audio.
// Main thread only.
#pragma once
#include <vector>

#include "platform/audio/StepNote.h"
#include "platform/engine/Component.h"

class AudioEngine;
class SequencerTrack;
class SynthController;

class StepSequencer : public Component {
public:
    StepSequencer(AudioEngine& engine, SynthController* target);
    ~StepSequencer() override;

    int length() const { return loopLength; }
    void setLength(int steps);  // steps per loop, clamped to 1..64; 16 by default
    float tempo() const { return beatsPerMinute; }
    void setTempo(float bpm);   // clamped to 20..300; four steps per beat

    // Removes every note.
    void clear();
    // Adds a note and returns it; the returned id is -1 when the sequencer is full (64 notes).
    // Keys are clamped to 0..127 and velocity to 0..1; notes that never start within the loop stay
    // stored but silent.
    StepNote addNote(int key, int start, int end, float velocity);
    // Moves the end of the note with that id; false when there is none.
    bool changeNoteEnd(const StepNote& note, int end);
    const std::vector<StepNote>& notes() const { return mirror; }

private:
    void publish();  // copies the mirror to the engine's track

    AudioEngine& audio;
    SequencerTrack* track;  // owned by the engine
    std::vector<StepNote> mirror;
    int loopLength = 16;
    float beatsPerMinute = 120;
    int nextId = 0;
};
