// Adaptive quality: watches the time between frames against the frame-rate target and tells the
// simulation how many rungs below the user's own choice to draw. Rung 0 is what the settings say;
// each rung down is one step of the quality ladder (the dye grid, then the simulation grid, then
// the page's pixel ratio), which NavierStokesSim maps to sizes. Fed once per rendered frame by
// NavierStokesSim; pure logic, so a test can drive it with a scripted frame clock.
//
// Hysteresis: a step down needs about a second of late frames (frames on time pay it back, so one
// stall is no reason); a step up needs several seconds of frames on time, and a step up
// that is undone by a step down soon after doubles the wait before the next try, so the governor
// settles instead of flapping between two rungs. Frames just after a step are not judged: they pay
// for the rebuild.
#pragma once

class QualityGovernor {
public:
    // --- Tuning (seconds of frame time) --------------------------------------------------
    static constexpr float lateFactor = 1.25f;     // a frame later than this × the budget is late
    static constexpr float onTimeFactor = 1.15f;   // ... earlier than this × the budget is on time
    static constexpr float lateUndoesOnTime = 4;   // a late frame takes back 4 × its time on time
    static constexpr float stepDownAfter = 1.0f;   // of late frames before a step down
    static constexpr float firstStepUpAfter = 4.0f;  // of frames on time before a step up
    static constexpr float longestStepUpWait = 64.0f;
    static constexpr float settleAfterStep = 0.5f;  // not judged after a step

    // One rendered frame of `seconds`, with `targetFps` frames a second asked for (0 or less: 60)
    // and `deepest` rungs available below the user's choice (0: adaptive quality is off, or
    // nothing to step). True when the rung changed, so the caller rebuilds.
    bool frame(float seconds, int targetFps, int deepest);
    int rung() const { return current; }  // 0: the user's own choice
    void reset();                          // back to the user's choice, all memory gone

private:
    void stepped();

    int current = 0;
    float lateFor = 0;        // seconds of late frames, less those on time since
    float onTimeFor = 0;      // seconds of frames on time, less what late frames took back
    float settling = 0;       // seconds still not judged
    float stepUpWait = firstStepUpAfter;
    float sinceStepUp = -1;   // seconds since the last step up; -1: none pending judgement
};
