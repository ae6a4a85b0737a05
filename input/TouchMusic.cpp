/*
 * Forwards the simulation's finger events to the music rules, adding the screen size, touch
 * scaling and smoothed frame time they need.
 */
#include "input/TouchMusic.h"

#include "platform/engine/Host.h"
#include "platform/gpu/Screen.h"
#include "platform/input/Finger.h"
#include "platform/input/TouchInput.h"

TouchMusic::TouchMusic(const MusicPatches::Voices& v) : voices(v) {}

void TouchMusic::fixedStepBegins(float seconds) { timeBetweenTunes2 += seconds; }

void TouchMusic::adjustSoundsPerFinger(const Finger& finger) {
    rules.adjustSoundsPerFinger(finger.index, finger.currentPosition, finger.movement(), TouchInput::scalingFactor(),
                                {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                                Host::current().time().smoothDeltaTime);
}

void TouchMusic::adjustSounds(int count) { rules.adjustSounds(count); }

void TouchMusic::burst() { rules.playBassHit(); }

// Empties the map in place, so the reference that the rules hold to it stays valid.
void TouchMusic::gridsRebuilt() { velocityPerFinger = {}; }
