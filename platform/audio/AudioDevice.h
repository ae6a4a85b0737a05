// The SDL audio device that plays an AudioEngine: it asks for 48 kHz stereo float and accepts the
// rate and channel count the device grants (the engine is told the rate before sound starts).
// With no device it writes one log line and the app runs silently. The app makes it after the
// engine and destroys it first.
// Thread rules: construction and destruction are main thread only. SDL calls the engine's render()
// on its own audio thread; the destructor returns only once that thread has stopped calling it.
#pragma once
#include <SDL2/SDL_audio.h>

class AudioEngine;

class AudioDevice {
public:
    explicit AudioDevice(AudioEngine& engine);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return device != 0; }
    int sampleRate() const { return granted.freq; }  // 0 when not open
    int channels() const { return granted.channels; }

private:
    static void callback(void* user, Uint8* stream, int bytes);

    AudioEngine& engine;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec granted{};
    bool ownsSubsystem = false;
};
