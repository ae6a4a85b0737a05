// Where the host reads real time from. SystemClock is the wall clock; tests use ManualClock and
// step it by hand.
#pragma once
#include <chrono>
#include <thread>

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
    void sleepFor(double seconds) override {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};
