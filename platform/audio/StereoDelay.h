// A ping-pong echo on the engine's send bus: what goes in returns alternately left and right,
// darker with every repeat. It gives the sparse melody room without a full reverb. The buffer is
// sized by prepare() (main thread, under the engine lock); process() runs on the audio thread and
// never allocates.
#pragma once
#include <vector>

class StereoDelay {
public:
    // Sizes the buffer for `maxSeconds` of echo and clears it.
    void prepare(float sampleRate, float maxSeconds = 1.0f);
    // seconds: time between repeats; feedback 0..0.9; damping 0..1 (share of highs lost per repeat).
    void configure(float seconds, float feedback, float damping);

    // Adds the echo of the send input (sendLeft, sendRight) to the output frame.
    void process(float sendLeft, float sendRight, float& outLeft, float& outRight);

private:
    std::vector<float> left, right;  // ring buffers, one sample per frame
    int writeIndex = 0;
    int delayFrames = 1;
    float sampleRate = 48000;
    float feedback = 0.35f;
    float damping = 0.3f;
    float toneLeft = 0, toneRight = 0;  // one-pole low-pass states in the feedback path
};
