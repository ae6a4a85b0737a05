/*
 * Main and audio threads trade turns through two frame counts under one mutex: catchUp() raises
 * `allowed` and sleeps until `done` reaches it, while awaitTurn() and rendered() close the gap
 * block by block.
 */
#include "platform/audio/AudioLockstep.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/sys/Log.h"

void AudioLockstep::catchUp(double engineSeconds) {
    std::unique_lock hold(lock);
    if (released) return;
    // Rounding up includes a frame already begun: 100.2 frames allow 101. The max keeps an earlier
    // time from lowering the count.
    allowed = std::max(allowed, static_cast<long long>(std::ceil(engineSeconds * rate)));
    changed.notify_all();
    // The timeout only guards against a device that stopped; it never decides what is rendered.
    if (!changed.wait_for(hold, std::chrono::duration<double>(stallSeconds), [this] { return released || done >= allowed; })) {
        released = true;
        changed.notify_all();
        Log::write("The audio device stopped calling back; sound no longer follows the engine clock");
    }
}

void AudioLockstep::release() {
    std::lock_guard hold(lock);
    released = true;
    changed.notify_all();
}

bool AudioLockstep::awaitTurn() {
    std::unique_lock hold(lock);
    // Whole blocks may overshoot: with 800 allowed and 512-frame blocks, `done` stops at 1024.
    changed.wait(hold, [this] { return released || done < allowed; });
    return !released;
}

void AudioLockstep::rendered(int frames) {
    std::lock_guard hold(lock);
    done += frames;
    changed.notify_all();
}
