// The engine side of one step sequencer: its notes, loop length and tempo, and the instrument it
// plays into. Steps are sixteenth notes (four per beat) on the engine's shared sample clock, so
// tracks of equal tempo stay in step however late they were made.
// Thread rules: StepSequencer edits the fields with the engine's control lock held; advance() runs
// on the audio thread under the same lock. `notes` keeps its reserved capacity, so no edit or
// playback allocates.
#pragma once
#include <vector>

#include "platform/audio/StepNote.h"

class SynthInstrument;

class SequencerTrack {
public:
    static constexpr int maxNotes = 64;
    static constexpr int maxLength = 64;

    SequencerTrack() { notes.reserve(maxNotes); }

    SynthInstrument* target = nullptr;  // where the notes sound; null plays nothing
    int length = 16;                    // steps per loop, 1..maxLength
    float tempo = 120;                  // beats per minute, four steps per beat
    std::vector<StepNote> notes;

    // Starts the notes of every step that begins within [clock, clock + frames); with `play`
    // false the steps pass silently, so the loop keeps its place while the output is closed.
    void advance(long long clock, int frames, float sampleRate, bool play = true);

private:
    void playStep(int step, double stepFrames);
    long long nextStep = -1;  // global step index due next; -1 until aligned to the clock
};
