// The time base of one recording: real (steady, wall-clock rate) seconds since the clock was made.
// The camera and audio feeds stamp what they hand to the recorder with it, so picture and sound
// share one timeline. Immutable after construction: seconds() may be called from any thread.
#pragma once
#include <chrono>

class RecordingClock {
public:
    RecordingClock() : start(std::chrono::steady_clock::now()) {}
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start;
};
