// The scene's finger-driven music (component, on the object "Music"): the four voices the scene's
// sound was built with, the last scaled speed per finger index and the tune timer, with the rules
// of FingerMusic applied to them. NavierStokesSim drives it through FingerSounds from its fixed
// step, its tap bursts and its rebuilds; MusicPatches::build() attaches it. The voices and the
// generator belong to the scene; this only refers to them. Main thread only.
#pragma once
#include <map>

#include "input/FingerMusic.h"
#include "input/MusicPatches.h"
#include "platform/engine/Component.h"
#include "simulation/FingerSounds.h"

class TouchMusic : public Component, public FingerSounds {
public:
    explicit TouchMusic(const MusicPatches::Voices& voices);
    TouchMusic(const TouchMusic&) = delete;  // the rules refer to this one's fields

    MusicPatches::Voices voices;               // what the scene's sound was built with
    std::map<int, float> velocityPerFinger;    // last scaled speed per finger index; empty after a rebuild
    float timeBetweenTunes2 = 5;               // seconds since the last tune change

    // --- FingerSounds -----------------------------------------------------------------------
    void fixedStepBegins(float seconds) override;
    // Reads the finger's position and movement, the touch facility's scaling factor, the screen
    // size and the engine's smoothed frame time.
    void adjustSoundsPerFinger(const Finger& finger) override;
    void adjustSounds(int count) override;
    void burst() override;  // the bass hit
    void gridsRebuilt() override;

private:
    FingerMusic rules{voices, velocityPerFinger, timeBetweenTunes2};
};
