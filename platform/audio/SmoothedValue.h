// A value that glides toward its target with a one-pole filter (about 20 ms), so volume and
// control changes never click or zipper. Audio thread only; the target is handed over by the
// engine under its lock.
#pragma once
#include <cmath>

class SmoothedValue {
public:
    SmoothedValue() : SmoothedValue(0.f) {}
    explicit SmoothedValue(float start) : current(start), goal(start) {}
    void setRate(float sampleRate, float seconds = 0.02f) { coef = 1.f - std::exp(-1.f / (seconds * sampleRate)); }
    void setTarget(float value) { goal = value; }
    void jumpTo(float value) { current = goal = value; }
    float next() {
        current += (goal - current) * coef;
        if (std::fabs(goal - current) < 1e-6f) current = goal;  // settle, no endless tiny steps
        return current;
    }
    float value() const { return current; }
    float target() const { return goal; }

private:
    float current, goal;
    float coef = 0.001f;  // per-sample approach factor
};
