/*
 * Opens an SDL output device whose audio thread pulls sound from AudioEngine through a static
 * callback. The device may grant another rate or channel count than asked, so the granted values
 * are used from then on. When following the engine's clock, an AudioLockstep links the threads:
 * catchUp passes it engine time, and each callback waits its turn, renders, then reports its
 * frames. If opening fails, the object lives on in silence.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/sys/Log.h"

AudioDevice::AudioDevice(AudioEngine& audioEngine, bool followEngineClock) : engine(audioEngine) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::write(std::string("No audio device, running silent: ") + SDL_GetError());
        return;
    }
    ownsSubsystem = true;
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;  // SDL converts if the hardware wants another format
    wanted.channels = 2;
    wanted.samples = 512;  // about 10 ms at 48 kHz
    wanted.callback = &AudioDevice::callback;
    wanted.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        Log::write(std::string("No audio device, running silent: ") + SDL_GetError());
        granted = SDL_AudioSpec{};
        return;
    }
    engine.setSampleRate(granted.freq);
    if (followEngineClock) lockstep = std::make_unique<AudioLockstep>(granted.freq);
    // SDL opens devices paused; starting last means that no callback runs before the rate and the
    // lockstep are set.
    SDL_PauseAudioDevice(device, 0);
}

AudioDevice::~AudioDevice() {
    if (lockstep) lockstep->release();  // a callback waiting for the next frame returns
    if (device != 0) SDL_CloseAudioDevice(device);  // waits for the callback to finish
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::catchUp(double engineSeconds) {
    if (lockstep) lockstep->catchUp(engineSeconds);
}

void AudioDevice::callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    const int channels = self->granted.channels;
    // Bytes become frames: 4096 bytes in stereo are 4096 / (4 * 2) = 512.
    const int frames = channels > 0 ? bytes / static_cast<int>(sizeof(float) * channels) : 0;
    if (frames <= 0) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    if (self->lockstep) self->lockstep->awaitTurn();
    self->engine.render(reinterpret_cast<float*>(stream), frames, channels);
    if (self->lockstep) self->lockstep->rendered(frames);
}
