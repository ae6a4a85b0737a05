#include "simulation/QualityGovernor.h"

#include <algorithm>

void QualityGovernor::reset() { *this = QualityGovernor(); }

void QualityGovernor::stepped() {
    lateFor = onTimeFor = 0;
    settling = settleAfterStep;
}

bool QualityGovernor::frame(float seconds, int targetFps, int deepest) {
    deepest = std::max(deepest, 0);
    if (current > deepest) {
        // Off, or the ladder got shorter (the user chose a lower resolution): no rung below it.
        current = deepest;
        if (deepest == 0) reset();
        else stepped();
        return true;
    }
    if (deepest == 0 || seconds <= 0) return false;
    if (settling > 0) {
        settling -= seconds;
        return false;
    }
    float budget = 1.0f / static_cast<float>(targetFps > 0 ? targetFps : 60);
    if (seconds > budget * lateFactor) {
        lateFor += seconds;
        onTimeFor = std::max(0.0f, onTimeFor - lateUndoesOnTime * seconds);
    } else if (seconds <= budget * onTimeFactor) {
        onTimeFor += seconds;
        lateFor = std::max(0.0f, lateFor - seconds);
    }  // a frame in between counts for neither
    if (sinceStepUp >= 0) sinceStepUp += seconds;

    if (lateFor >= stepDownAfter && current < deepest) {
        // The rung just tried was too much: wait longer before trying it again.
        if (sinceStepUp >= 0 && sinceStepUp < stepUpWait) stepUpWait = std::min(stepUpWait * 2, longestStepUpWait);
        sinceStepUp = -1;
        ++current;
        stepped();
        return true;
    }
    if (onTimeFor >= stepUpWait && current > 0) {
        sinceStepUp = 0;
        --current;
        stepped();
        return true;
    }
    if (sinceStepUp > stepUpWait) sinceStepUp = -1;  // the rung held
    return false;
}
