// Keeps the audio thread in step with the engine's clock for deterministic runs (--fixed-dt): the
// audio thread renders a block only while its first frame lies before the engine's time, and the
// main thread starts a frame only once every block before that time is rendered. The two threads
// take turns, so each frame's changes reach the same samples however fast or loaded the machine
// is, and the sample count is the engine's time (frame n is second n / rate of the host's clock).
// Thread rules: catchUp() and release() on the main thread; awaitTurn() and rendered() on the
// audio thread only. After release() both run free and no call waits again. In a browser there is
// one thread and nothing waits (AudioLockstepWeb.cpp).
#pragma once
#include <condition_variable>
#include <mutex>

class AudioLockstep {
public:
    explicit AudioLockstep(int sampleRate) : rate(sampleRate) {}

    // Main thread, once per frame with the engine's time (s): lets the audio thread render up to
    // that time and waits until it has. A device that stops calling back (a wait beyond
    // `stallSeconds`) releases the lockstep for good instead of freezing the app.
    void catchUp(double engineSeconds);
    void release();

    // Audio thread: waits until the next block may be rendered; false once released.
    bool awaitTurn();
    void rendered(int frames);  // frames written to the device in that block

    static constexpr double stallSeconds = 5;

private:
    const int rate;
    std::mutex lock;
    std::condition_variable changed;
    long long allowed = 0;  // frames the engine's time has reached
    long long done = 0;     // frames rendered
    bool released = false;
};
