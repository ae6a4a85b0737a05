/*
 * Turns finger positions and speeds into sound: position steers a voice's automation, speed moves
 * the volumes of three audio sources, and a moving finger may start a new tune. The calls are
 * meant to come once per fixed step, first for each finger and then with the finger count. Both
 * halves share the tune timer, which the caller advances: a new tune sets it to 0, and a step
 * without fingers sets it to 5. Voices that are absent are skipped.
 */
#include "input/FingerMusic.h"

#include <algorithm>
#include <stdexcept>

#include "input/SequenceGenerator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/StepSequencer.h"
#include "platform/audio/SynthController.h"
#include "platform/engine/Host.h"
#include "platform/sys/Log.h"

namespace {
// Passes the position on as a fraction of the screen: x = 270 on a width of 540 gives 0.5. An
// empty screen size is refused, as it would divide by zero.
void followFinger(SynthController* voice, Vector2 position, Vector2 screen) {
    if (!voice || screen.x <= 0 || screen.y <= 0) return;
    voice->setAutomation(0, position.x / screen.x);
    voice->setAutomation(1, position.y / screen.y);
}

// Throws on a missing sequencer so that one catch in adjustSounds covers every gap in the wiring.
void clearOrFail(StepSequencer* sequencer) {
    if (!sequencer) throw std::runtime_error("no sequencer");
    sequencer->clear();
}
}  // namespace

FingerMusic::FingerMusic(const MusicPatches::Voices& v, std::map<int, float>& speeds, float& timer)
    : voices(v), velocityPerFinger(speeds), timeBetweenTunes2(timer) {}

void FingerMusic::adjustSoundsPerFinger(int k, Vector2 position, Vector2 movement, float scaling, Vector2 screen,
                                        float dt) {
    // Fingers with other indices own no voice: they steer no automation and cannot lower the main
    // or second volume, but they can raise both.
    const bool ownsMain = k == 0 || k == -1;
    const bool ownsSecond = k == 1 || k == -2;
    if (ownsMain) followFinger(voices.mainSequencer, position, screen);
    if (ownsSecond) followFinger(voices.secondSequencer, position, screen);

    const float v = speedOf(k, movement.magnitude(), scaling);
    velocityPerFinger[k] = v;
    if (Host::exists()) dt = std::min(dt, Host::current().time().fixedDeltaTime);

    // The comparisons are deliberately uneven: the owning finger lowers its voice below 3 and a
    // fast finger of any index raises it above 1.
    if (AudioSource* waves = voices.sequencerWavesAudio) {
        // Fading is slower than swelling: 0.5 per second down, 3 per second up. At a speed of
        // exactly 1 the volume stays put.
        if (v < 1 && waves->volume() > 0.1f)
            waves->setVolume(waves->volume() - 0.5f * dt);
        else if (waves->volume() < 1 && v > 1)
            waves->setVolume(waves->volume() + 3 * dt);
    }
    if (AudioSource* main = voices.mainSequencerAudio) {
        // An owning finger at speed 2 meets both conditions, so the volume sinks to about 0.1 and
        // then hovers there, since the second branch lifts it again.
        if (v < 3 && ownsMain && main->volume() > 0.1f)
            main->setVolume(main->volume() - dt);
        else if (main->volume() < 1 && v > 1)
            main->setVolume(main->volume() + dt);
    }
    if (AudioSource* second = voices.secondSequencerAudio) {
        if (v < 3 && ownsSecond && second->volume() > 0)
            second->setVolume(second->volume() - dt);
        else if (second->volume() < 1 && v > 1)
            second->setVolume(second->volume() + dt);
    }

    // The comparison is strict, but an idle step leaves the timer at 5 and the next fixed step
    // adds to it before the fingers are handled, so the first move after a pause starts a tune at
    // once.
    if (timeBetweenTunes2 > 5 && movement.magnitude() > 0 && voices.sequenceGenerator) {
        timeBetweenTunes2 = 0;
        voices.sequenceGenerator->Generate();
    }
}

float FingerMusic::speedOf(int k, float movedPixels, float scaling) {
    const long long frame = Host::exists() ? Host::current().time().frameCount : -1;
    FrameSpeed& seen = frameSpeeds[k];
    // Without a host the frame is -1, which also marks an unused entry, so nothing is reused then.
    // A finger at rest in a new frame is stored with speed 0.
    if (movedPixels == 0 && frame >= 0 && seen.frame == frame) return seen.speed;
    seen = {frame, movedPixels * scaling};
    return seen.speed;
}

// One finger silences only the second line; with none, the walk and the melody are cleared too.
// The timer is set before anything can throw, so it holds even without a generator.
void FingerMusic::adjustSounds(int count) {
    if (count > 1) return;
    SequenceGenerator* generator = voices.sequenceGenerator;
    if (generator && generator->second) generator->second->clear();
    if (count == 1) return;
    timeBetweenTunes2 = 5;
    try {
        if (!generator) throw std::runtime_error("no generator");
        clearOrFail(generator->sequencer);
        clearOrFail(generator->melody);
    } catch (const std::exception&) {
        Log::write("Clearing the sequencer failed");
    }
}

void FingerMusic::playBassHit() {
    if (voices.sequencerBaseExp) voices.sequencerBaseExp->noteOn(28, 1, 1);
    if (voices.sequencerBaseExpAudio) voices.sequencerBaseExpAudio->setVolume(1);
}
