/*
 * Forwards main-thread calls to an instrument held by the engine, taking the control lock around
 * note and automation access. The instrument lives exactly as long as this object, so the engine
 * must outlive it.
 */
#include "platform/audio/SynthController.h"

#include <mutex>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SynthInstrument.h"

SynthController::SynthController(AudioEngine& engine, SynthPatch patch)
    : audio(engine), synth(engine.addInstrument(std::move(patch))) {}

SynthController::~SynthController() { audio.removeInstrument(synth); }

void SynthController::noteOn(int key, float velocity, float seconds) {
    std::lock_guard hold(audio.controlLock());
    synth->queueNote(key, velocity, seconds);
}

void SynthController::setAutomation(int slot, float value) {
    std::lock_guard hold(audio.controlLock());
    synth->setAutomation(slot, value);
}

float SynthController::automation(int slot) const {
    std::lock_guard hold(audio.controlLock());
    return synth->automation(slot);
}

// Needs no lock: the slot list keeps its size after the instrument's constructor.
int SynthController::slotCount() const { return synth->slotCount(); }
