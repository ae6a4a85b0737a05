/*
 * Generate() empties three sequencers and fills them from one random walk, the second and third
 * through writeLine(). The walk position is passed on by reference, so each line opens on the key
 * where the line before it ended. Positions turn into keys only as a note is added.
 */
#include "input/SequenceGenerator.h"

#include "platform/audio/StepSequencer.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"

void SequenceGenerator::Generate() {
    if (!sequencer || !melody || !second) {
        Log::write("The sequence generator has no sequencers");
        return;
    }
    sequencer->clear();
    melody->clear();
    second->clear();
    const int max = static_cast<int>(scale.size()) * octaveSpan;

    // With five scale notes over two octaves max is 10, and later steps may land on 10 itself: key
    // 48 when minNote is 24.
    int cur = Random::range(0, max);
    sequencer->addNote(GetKeyFromRandomWalk(cur), 0, 1, 1);
    for (int s = 1; s <= 15; ++s) {
        cur = GetNextNote(cur, max);
        sequencer->addNote(GetKeyFromRandomWalk(cur), s, s + 1, 1);
    }
    writeLine(*melody, melody->length(), minDensity, maxDensity, cur, max);
    // The second line runs over the melody's length too, not its own.
    writeLine(*second, melody->length(), 0.85f, 1.f, cur, max);
}

void SequenceGenerator::writeLine(StepSequencer& target, int length, float dMin, float dMax, int& cur, int max) {
    StepNote last = target.addNote(GetKeyFromRandomWalk(cur), 0, 1, 1);
    int i = 1;
    while (i < length) {
        const float density = Random::range(dMin, dMax);
        if (Random::value() < density) {
            cur = GetNextNote(cur, max);
            last = target.addNote(GetKeyFromRandomWalk(cur), i, i + 1, 1);
            i += 1;
        } else {
            // A note on steps 4 to 5 that gets no successor at i = 5 now ends at 7, where the next
            // draw is made.
            i += 2;
            target.changeNoteEnd(last, i);  // held for two more steps
            last.end = i;
        }
    }
}

int SequenceGenerator::GetKeyFromRandomWalk(int note) const {
    const int length = static_cast<int>(scale.size());
    if (length == 0) return minNote;
    // Floored division, so a negative position still indexes the scale.
    int octave = note / length;
    // In the default scale position 7 is octave 1, degree 2: 24 + 12 + 4 = 40. Position -1 becomes
    // octave -1, degree 4: 24 - 12 + 9 = 21.
    int degree = note % length;
    if (degree < 0) {
        degree += length;
        --octave;
    }
    return minNote + 12 * octave + scale[degree];
}

int SequenceGenerator::GetNextNote(int current, int max) const {
    return reflectIntoRange(current + Random::range(-3, 3), max);
}

int SequenceGenerator::reflectIntoRange(int next, int max) {
    // With max 0 the loop would swing between 2 and -2 without end.
    if (max <= 0) return 0;
    for (;;) {
        if (next > max)
            next = 2 * max - next;
        else if (next < 0)
            next = -next;
        else
            return next;
    }
}
