/*
 * Edits change a main-thread mirror of the notes first, then publish() replaces the track's whole
 * list in one locked step. Length and tempo are stored here and written straight to the track. The
 * constructor obtains the track from the engine and the destructor gives it back, so the engine
 * must outlive the sequencer.
 */
#include "platform/audio/StepSequencer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SequencerTrack.h"
#include "platform/audio/SynthController.h"

StepSequencer::StepSequencer(AudioEngine& engine, SynthController* target)
    : audio(engine), track(engine.addTrack(target ? target->instrument() : nullptr)) {
    mirror.reserve(SequencerTrack::maxNotes);
}

StepSequencer::~StepSequencer() { audio.removeTrack(track); }

void StepSequencer::setLength(int steps) {
    loopLength = std::clamp(steps, 1, SequencerTrack::maxLength);
    std::lock_guard hold(audio.controlLock());
    track->length = loopLength;
}

void StepSequencer::setTempo(float bpm) {
    // std::clamp lets NaN through, so a non-finite tempo becomes 120 first.
    beatsPerMinute = std::isfinite(bpm) ? std::clamp(bpm, 20.f, 300.f) : 120.f;
    std::lock_guard hold(audio.controlLock());
    track->tempo = beatsPerMinute;
}

void StepSequencer::clear() {
    mirror.clear();
    publish();
}

StepNote StepSequencer::addNote(int key, int start, int end, float velocity) {
    if (mirror.size() >= SequencerTrack::maxNotes) return StepNote{-1, key, start, end, velocity};
    const float v = std::isfinite(velocity) ? std::clamp(velocity, 0.f, 1.f) : 0.f;
    // Start and end are stored as given. Ids count up and clear() doesn't reset them, so a
    // StepNote kept from before a clear can't match a newer note.
    StepNote note{nextId++, std::clamp(key, 0, 127), start, end, v};
    mirror.push_back(note);
    publish();
    return note;
}

bool StepSequencer::changeNoteEnd(const StepNote& note, int end) {
    auto found = std::find_if(mirror.begin(), mirror.end(), [&](const StepNote& n) { return n.id == note.id; });
    if (note.id < 0 || found == mirror.end()) return false;
    found->end = end;
    publish();
    return true;
}

void StepSequencer::publish() {
    std::lock_guard hold(audio.controlLock());
    // Both hold at most maxNotes and the track reserved that many, so this copy never allocates.
    track->notes.assign(mirror.begin(), mirror.end());
}
