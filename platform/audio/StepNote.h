// One note of a step sequencer: a key (MIDI number, semitones), the step it starts on, the step it
// ends on (exclusive; an end past the loop is held to the loop's end) and its velocity 0..1. `id`
// names the note for later edits; -1 marks a note that was not added.
#pragma once

struct StepNote {
    int id = -1;
    int key = 60;
    int start = 0;
    int end = 1;
    float velocity = 1;
    bool operator==(const StepNote&) const = default;
};
