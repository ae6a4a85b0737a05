// What the fluid's touch handling tells the sound, so the simulation needs nothing of the music:
// NavierStokesSim calls these from its fixed step (the step's start, each finger that reaches the
// fluid, then the finger count), from a tap burst and from a rebuild of its grids. The scene's music
// (input/TouchMusic) implements it; a scene without sound leaves the simulation's `sounds` null.
// Main thread only.
#pragma once

struct Finger;

class FingerSounds {
public:
    virtual ~FingerSounds() = default;

    // Before the fingers of a fixed step: `seconds` of engine time have passed since the last one.
    virtual void fixedStepBegins(float seconds) = 0;
    // One finger not over the interface (before its splat).
    virtual void adjustSoundsPerFinger(const Finger& finger) = 0;
    // Once per fixed step, after the fingers, with the number of active fingers.
    virtual void adjustSounds(int count) = 0;
    // A tap burst that makes a sound starts.
    virtual void burst() = 0;
    // The render targets were rebuilt: what was remembered per finger starts afresh.
    virtual void gridsRebuilt() = 0;
};
