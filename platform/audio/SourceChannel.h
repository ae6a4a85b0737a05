// The engine side of one audio source: what it outputs (an instrument or a sampled clip), its
// volume and mute, and the glide that keeps volume changes click-free. AudioEngine owns it;
// AudioSource is its main-thread handle.
// Thread rules: AudioSource writes `volume`, `muted`, `playRequests` under the engine's control
// lock; the audio thread reads them under the same lock. The clip is moved in before the channel is
// shared and never changes afterwards.
#pragma once
#include <vector>

#include "platform/audio/SmoothedValue.h"

class SynthInstrument;

struct SourceChannel {
    SynthInstrument* instrument = nullptr;  // output of a synth voice, or null
    std::vector<float> clip;                // mono samples at the engine rate, when no instrument
    float volume = 1;                       // 0..1
    bool muted = false;
    float panLeft = 1, panRight = 1;        // equal-power pan gains, set once when added
    float echoSend = 0;                     // share sent to the echo, 0..1
    long long playRequests = 0;             // raised by play(); the audio thread restarts the clip

    // Audio thread state.
    long long playsSeen = 0;
    size_t clipPosition = 0;
    bool clipPlaying = false;
    SmoothedValue gain;
};
