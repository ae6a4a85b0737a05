// The browser backend of AudioLockstep: the page has one thread, and the audio callback runs on it
// between frames, so the two can never be kept in step by waiting (a wait would stall the page).
// The lockstep starts released: the sound follows the browser's audio clock, as in a normal run.
#include "platform/audio/AudioLockstep.h"

void AudioLockstep::catchUp(double) {}

void AudioLockstep::release() { released = true; }

bool AudioLockstep::awaitTurn() { return false; }

void AudioLockstep::rendered(int frames) { done += frames; }
