/*
 * Turns queued notes and automation values into one mono block per render() call. Notes wait in a
 * fixed array until render() starts them; the voices then add into a cleared buffer, sharing one
 * set of controls computed for that block. Call prepare() before rendering, because the glide
 * speed, note lengths and LFO depend on its rate.
 */
#include "platform/audio/SynthInstrument.h"

#include <algorithm>
#include <cmath>

SynthInstrument::SynthInstrument(SynthPatch patch) : sound(std::move(patch)) {
    if (sound.slots.size() > maxSlots) sound.slots.resize(maxSlots);
    sound.polyphony = std::clamp(sound.polyphony, 1, maxVoices);
    for (size_t i = 0; i < sound.slots.size(); ++i) {
        slotValues[i] = std::clamp(sound.slots[i].initial, 0.f, 1.f);
        // Starts the glide at its target, so the first blocks don't sweep up from 0.
        slotSmoothed[i].jumpTo(slotValues[i]);
    }
}

void SynthInstrument::prepare(float rate, int frames) {
    sampleRate = rate;
    blockFrames = std::max(1, frames);
    // Smoothing runs once per block, so its rate is blocks per second.
    for (auto& s : slotSmoothed) s.setRate(rate / blockFrames, 0.05f);
}

bool SynthInstrument::queueNote(int key, float velocity, float seconds) {
    if (pendingCount >= maxPending) return false;
    pending[pendingCount++] = {key, velocity, seconds};
    return true;
}

bool SynthInstrument::setAutomation(int slot, float value) {
    // A NaN would pass std::clamp and then stay in the smoothed value for good.
    if (slot < 0 || slot >= slotCount() || !std::isfinite(value)) return false;
    slotValues[slot] = std::clamp(value, 0.f, 1.f);
    return true;
}

float SynthInstrument::automation(int slot) const {
    return slot >= 0 && slot < slotCount() ? slotValues[slot] : 0.f;
}

int SynthInstrument::slotCount() const { return static_cast<int>(sound.slots.size()); }

// The order of the searches matters: a voice already on this key wins even if it is releasing, so
// a key never takes two voices; a free voice comes next, and stealing is last.
SynthVoice& SynthInstrument::pickVoice(int key) {
    const int count = sound.polyphony;
    for (int i = 0; i < count; ++i)
        if (voices[i].active() && voices[i].key() == key) return voices[i];
    for (int i = 0; i < count; ++i)
        if (!voices[i].active()) return voices[i];
    // Steal: prefer a releasing voice, then the oldest.
    SynthVoice* best = &voices[0];
    for (int i = 1; i < count; ++i) {
        SynthVoice& v = voices[i];
        // Release state outranks age: with held voices of order 5 and 7 and a releasing one of
        // order 9, 9 is taken. Between equals the lower order wins.
        if (v.releasing() != best->releasing() ? v.releasing() : v.order() < best->order()) best = &v;
    }
    return *best;
}

void SynthInstrument::noteOn(int key, float velocity, long long lengthFrames) {
    // Velocity 0 is ignored and doesn't release the key, unlike a MIDI note-on.
    if (!std::isfinite(velocity) || velocity <= 0) return;
    pickVoice(std::clamp(key, 0, 127)).start(std::clamp(key, 0, 127), velocity, lengthFrames, sound, sampleRate,
                                             ++noteCounter);
}

SynthVoice::Controls SynthInstrument::controls() {
    SynthVoice::Controls c{sound.cutoffHz, sound.resonance, sound.filterEnvOctaves, sound.detuneCents, 1.f,
                           Oscillator::sine(lfoPhase)};
    for (int i = 0; i < slotCount(); ++i) {
        slotSmoothed[i].setTarget(slotValues[i]);
        // Each next() advances the glide by one block, so controls() must run once per render().
        const float v = slotSmoothed[i].next();
        const SynthPatch::Slot& slot = sound.slots[i];
        const float linear = slot.low + (slot.high - slot.low) * v;
        // Slots with the same target don't add up; the last one wins.
        switch (slot.target) {
            case SynthPatch::Target::Cutoff:
                // Equal control steps give equal frequency ratios: 200 to 3200 Hz at v = 0.5 gives
                // 800 Hz, where the linear value is 1700.
                c.cutoffHz = slot.low > 0 && slot.high > 0 ? slot.low * std::pow(slot.high / slot.low, v) : linear;
                break;
            case SynthPatch::Target::Resonance: c.resonance = linear; break;
            case SynthPatch::Target::FilterEnvelope: c.filterEnvOctaves = linear; break;
            case SynthPatch::Target::Detune: c.detuneCents = linear; break;
            case SynthPatch::Target::Level: c.level = std::clamp(linear, 0.f, 1.f); break;
        }
    }
    return c;
}

void SynthInstrument::render(int frames) {
    frames = std::clamp(frames, 0, maxBlock);
    for (int i = 0; i < pendingCount; ++i) {
        const Pending& p = pending[i];
        // The lower bound matters because a voice treats 0 frames as held without end; 0.001 s at
        // 48000 Hz still gives 48 frames.
        const double length = std::isfinite(p.seconds) ? std::clamp(p.seconds, 0.001f, 3600.f) : 1.0;
        noteOn(p.key, p.velocity, static_cast<long long>(length * sampleRate));
    }
    pendingCount = 0;

    std::fill(out.begin(), out.begin() + frames, 0.f);
    const SynthVoice::Controls c = controls();
    for (int i = 0; i < sound.polyphony; ++i) voices[i].render(out.data(), frames, sound, c, sampleRate);
    lfoPhase += sound.lfoHz * frames / sampleRate;
    // Keeps only the fraction of the cycle, so the phase doesn't lose float precision as it grows.
    lfoPhase -= std::floor(lfoPhase);
}

int SynthInstrument::activeVoices() const {
    int n = 0;
    for (const auto& v : voices) n += v.active() ? 1 : 0;
    return n;
}
