#include "platform/audio/SequencerTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthInstrument.h"

void SequencerTrack::advance(long long clock, int frames, float sampleRate, bool play) {
    const double stepFrames = sampleRate * 60.0 / (std::max(1.f, tempo) * 4.0);
    if (nextStep < 0) nextStep = static_cast<long long>(std::ceil(clock / stepFrames));
    // A tempo change can leave the due step far behind or ahead; resynchronise to the clock.
    const double due = nextStep * stepFrames;
    if (due < clock - stepFrames || due > clock + 2 * stepFrames)
        nextStep = static_cast<long long>(std::ceil(clock / stepFrames));
    while (nextStep * stepFrames < static_cast<double>(clock + frames)) {
        if (play) playStep(static_cast<int>(nextStep % std::max(1, length)), stepFrames);
        ++nextStep;
    }
}

void SequencerTrack::playStep(int step, double stepFrames) {
    if (!target) return;
    for (const StepNote& note : notes) {
        if (note.start != step) continue;
        // Held to the loop's end at most: an end beyond it would otherwise ring over the next loop.
        const int steps = std::min(note.end, length) - note.start;
        if (steps <= 0) continue;
        // A short gap before the next step keeps repeated keys articulated.
        target->noteOn(note.key, note.velocity, static_cast<long long>((steps - 0.1) * stepFrames));
    }
}
