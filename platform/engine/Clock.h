// Where the host reads real time from. SystemClock is the wall clock; tests use ManualClock and
// step it by hand. SystemClock's waiting is per backend: the desktop sleeps, the browser paces
// frames by its own animation frames and must never block.
#pragma once
#include <chrono>

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;             // seconds since an arbitrary start
    virtual void sleepFor(double seconds) = 0;  // waits (a manual clock just advances)
};

class SystemClock : public Clock {
public:
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleepFor(double seconds) override;  // SystemClockDesktop.cpp, SystemClockWeb.cpp
};
