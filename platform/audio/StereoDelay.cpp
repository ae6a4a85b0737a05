/*
 * Two ring buffers share one write index; each frame reads delayFrames behind it, low-passes what
 * it read and feeds that into the opposite channel. Call prepare() before configure(), which needs
 * the stored rate and buffer size to turn seconds into frames.
 */
#include "platform/audio/StereoDelay.h"

#include <algorithm>
#include <cmath>

void StereoDelay::prepare(float rate, float maxSeconds) {
    sampleRate = rate;
    // The extra slot keeps the longest delay off the write position: 48000 Hz and 1 s give 48001
    // slots.
    const size_t frames = static_cast<size_t>(std::max(1.f, rate * maxSeconds)) + 1;
    left.assign(frames, 0.f);
    right.assign(frames, 0.f);
    writeIndex = 0;
    toneLeft = toneRight = 0;
    delayFrames = std::clamp(delayFrames, 1, static_cast<int>(frames) - 1);
}

void StereoDelay::configure(float seconds, float feedbackAmount, float dampingAmount) {
    const int capacity = static_cast<int>(left.size());
    delayFrames = capacity > 1 ? std::clamp(static_cast<int>(seconds * sampleRate), 1, capacity - 1) : 1;
    feedback = std::clamp(feedbackAmount, 0.f, 0.9f);
    damping = std::clamp(dampingAmount, 0.f, 1.f);
}

void StereoDelay::process(float sendLeft, float sendRight, float& outLeft, float& outRight) {
    const int size = static_cast<int>(left.size());
    if (size < 2) return;
    int readIndex = writeIndex - delayFrames;
    // With 48001 slots, write index 100 and delay 24000, -23900 wraps to 24101.
    if (readIndex < 0) readIndex += size;
    const float echoLeft = left[readIndex];
    const float echoRight = right[readIndex];
    toneLeft += (echoLeft - toneLeft) * (1 - damping);
    toneRight += (echoRight - toneRight) * (1 - damping);
    // A fading tail would otherwise sink into denormal floats, which are slow on many CPUs.
    if (std::fabs(toneLeft) < 1e-15f) toneLeft = 0;
    if (std::fabs(toneRight) < 1e-15f) toneRight = 0;
    // Ping-pong: the mono sum enters on the left, each repeat crosses to the other side.
    left[writeIndex] = 0.5f * (sendLeft + sendRight) + toneRight * feedback;
    right[writeIndex] = toneLeft * feedback;
    writeIndex = writeIndex + 1 == size ? 0 : writeIndex + 1;
    outLeft += echoLeft;
    outRight += echoRight;
}
