// The SDL audio device that plays an AudioEngine: it asks for 48 kHz stereo float and accepts the
// rate and channel count the device grants (the engine is told the rate before sound starts).
// With no device it writes one log line and the app runs silently. The app makes it after the
// engine and destroys it first. Made to follow the engine's clock (deterministic runs), it renders
// in lockstep with the host's frames (AudioLockstep) instead of at the device's own pace.
// Thread rules: construction, catchUp() and destruction are main thread only. SDL calls the
// engine's render() on its own audio thread; the destructor returns only once that thread has
// stopped calling it.
#pragma once
#include <SDL2/SDL_audio.h>

#include <memory>

#include "platform/audio/AudioLockstep.h"

class AudioEngine;

class AudioDevice {
public:
    explicit AudioDevice(AudioEngine& engine, bool followEngineClock = false);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return device != 0; }
    int sampleRate() const { return granted.freq; }  // 0 when not open
    int channels() const { return granted.channels; }

    // Once per frame with the engine's time (s): when following the engine's clock, returns once
    // the device has rendered up to that time; otherwise does nothing.
    void catchUp(double engineSeconds);

private:
    static void callback(void* user, Uint8* stream, int bytes);

    AudioEngine& engine;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec granted{};
    bool ownsSubsystem = false;
    std::unique_ptr<AudioLockstep> lockstep;  // made before the device starts, so the callback sees it
};
