/*
 * Forwards volume, mute and play requests to a channel the engine owns, writing its fields under
 * the control lock so that the audio thread picks up a change between two chunks.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SourceChannel.h"
#include "platform/audio/SynthController.h"

AudioSource::AudioSource(AudioEngine& engine, SynthController& voice)
    : audio(engine), channel(engine.addSource(voice.instrument(), {})) {}

AudioSource::AudioSource(AudioEngine& engine, std::vector<float> clip)
    : audio(engine), channel(engine.addSource(nullptr, std::move(clip))) {}

AudioSource::~AudioSource() { audio.removeSource(channel); }

void AudioSource::setVolume(float volume) {
    level = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    std::lock_guard hold(audio.controlLock());
    channel->volume = level;
}

void AudioSource::setMute(bool mute) {
    muted = mute;
    std::lock_guard hold(audio.controlLock());
    channel->muted = muted;
}

void AudioSource::play() {
    std::lock_guard hold(audio.controlLock());
    // Only counts the request; the mixer compares the count in its next block and rewinds the clip
    // itself.
    ++channel->playRequests;
}
