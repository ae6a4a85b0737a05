// An audio source (component): the output of one SynthController, or of a sampled clip (the
// button click), with a volume and a mute switch. Volume and mute changes glide over about 20 ms
// on the audio thread, so they never click.
// Main thread only (each call takes the engine's control lock for a few assignments).
#pragma once
#include <vector>

#include "platform/engine/Component.h"

class AudioEngine;
class SynthController;
struct SourceChannel;

class AudioSource : public Component {
public:
    AudioSource(AudioEngine& engine, SynthController& voice);
    // `clip`: mono samples at the engine's sample rate, played by play().
    AudioSource(AudioEngine& engine, std::vector<float> clip);
    ~AudioSource() override;

    float volume() const { return level; }
    void setVolume(float volume);  // stores the nearest value in 0..1
    bool mute() const { return muted; }
    void setMute(bool mute);
    // Plays the clip from its start (a restart when it is still playing); nothing for a voice.
    void play();

private:
    AudioEngine& audio;
    SourceChannel* channel;  // owned by the engine
    float level = 1;
    bool muted = false;
};
