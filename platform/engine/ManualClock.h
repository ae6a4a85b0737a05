// A clock that tests move by hand: now() only changes through advance() (or the host's pacing sleep).
#pragma once
#include "platform/engine/Clock.h"

class ManualClock : public Clock {
public:
    double now() const override { return current; }
    void sleepFor(double seconds) override { if (seconds > 0) current += seconds; }
    void advance(double seconds) { current += seconds; }
private:
    double current = 0;
};
