// An ADSR envelope: a linear attack, then exponential decay to the sustain level and exponential
// release to silence. A retrigger attacks from the current level, so restarting a sounding note
// never clicks. Owned by SynthVoice; audio thread only.
#pragma once
#include <algorithm>
#include <cmath>

class Envelope {
public:
    struct Shape {
        float attack = 0.01f;   // seconds from the current level to 1
        float decay = 0.2f;     // seconds, time constant toward `sustain`
        float sustain = 0.7f;   // level held while the note is down, 0..1
        float release = 0.3f;   // seconds, time constant toward 0
    };

    void start(const Shape& shape, float sampleRate) {
        attackStep = 1.f / std::max(1.f, shape.attack * sampleRate);
        decayCoef = coefficient(shape.decay, sampleRate);
        releaseCoef = coefficient(shape.release, sampleRate);
        sustain = std::clamp(shape.sustain, 0.f, 1.f);
        stage = Stage::Attack;
    }
    void release() {
        if (stage != Stage::Idle) stage = Stage::Release;
    }
    void kill() {
        stage = Stage::Idle;
        level = 0;
    }

    float next() {
        switch (stage) {
            case Stage::Attack:
                level += attackStep;
                if (level >= 1) {
                    level = 1;
                    stage = Stage::Decay;
                }
                break;
            case Stage::Decay: level = sustain + (level - sustain) * decayCoef; break;
            case Stage::Release:
                level *= releaseCoef;
                if (level < 1e-5f) kill();  // also keeps the tail out of denormal range
                break;
            case Stage::Idle: break;
        }
        return level;
    }

    bool active() const { return stage != Stage::Idle; }
    bool releasing() const { return stage == Stage::Release; }
    float value() const { return level; }

private:
    enum class Stage { Idle, Attack, Decay, Release };
    // Per-sample factor of an exponential with the given time constant.
    static float coefficient(float seconds, float sampleRate) {
        return std::exp(-1.f / std::max(1.f, seconds * sampleRate));
    }

    Stage stage = Stage::Idle;
    float level = 0;  // current output, 0..1
    float attackStep = 0, decayCoef = 0, releaseCoef = 0, sustain = 0;
};
