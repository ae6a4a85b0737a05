// The mixer and synthesizer host: it owns every instrument, sequencer track and source channel,
// the listener volume, the echo bus and the limiter, and renders interleaved float blocks — for the
// SDL device (AudioDevice) or, without any device, for tests and benchmarks that call render().
// The app makes one engine, then the device, then the scenes, and tears them down in reverse;
// AudioEngine::current() is the one components use.
//
// Thread rules (as in SDL_audio.h, stated where the thread crosses):
//  - render() runs on the audio thread (or a test's thread), one call at a time. It takes the
//    control lock for at most `chunkFrames` frames of work at a time, never waits on anything else
//    the main thread holds for long, and never allocates.
//  - Everything else is main thread only. Handles (SynthController, StepSequencer, AudioSource)
//    change engine state with controlLock() held, for a few assignments each.
//  - The capture tap is called on the audio thread with every mixed block. setCaptureTap() and
//    clearCaptureTap() are main thread only; when clearCaptureTap() returns, the old tap is not
//    running and will not be called again, so its owner may free what it uses.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/SmoothedValue.h"
#include "platform/audio/SoftLimiter.h"
#include "platform/audio/StereoDelay.h"
#include "platform/audio/SynthPatch.h"

class SynthInstrument;
class SequencerTrack;
struct SourceChannel;

class AudioEngine {
public:
    static constexpr int blockFrames = 32;   // control rate: sequencer steps and filter updates
    static constexpr int chunkFrames = 256;  // frames rendered per hold of the control lock

    explicit AudioEngine(int sampleRate = 48000);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The engine components reach; a silent, never-rendered one when the app has set none.
    static AudioEngine& current();
    static void setCurrent(AudioEngine* engine);

    // --- Output format (main thread) --------------------------------------------------------
    int sampleRate() const { return rate; }
    void setSampleRate(int sampleRate);  // the rate the device granted; resets the echo

    // --- The listener (main thread) ---------------------------------------------------------
    void setListenerVolume(float volume);  // overall volume, clamped to 0..1, glided
    float listenerVolume() const;
    // Closed, the engine renders silence and every volume change takes effect at once (nothing is
    // heard, so there is no click to smooth); opening glides the listener in. Open by default; the
    // app keeps a scene's sound closed until its stored switches are applied and its first fixed
    // step has run.
    void setOutputOpen(bool open);
    bool outputOpen() const;
    // The echo bus: time between repeats in seconds, feedback 0..0.9, damping 0..1.
    void setEcho(float seconds, float feedback, float damping);

    // --- Capture tap (main thread; the tap itself runs on the audio thread) ------------------
    using CaptureTap = std::function<void(const float* samples, int frames, int channels, int sampleRate)>;
    void setCaptureTap(CaptureTap tap);
    void clearCaptureTap();

    // --- Rendering (audio thread) -----------------------------------------------------------
    // Writes `frames` interleaved frames of `channels` channels: left and right, a mono mix for one
    // channel, silence on channels past the second.
    void render(float* out, int frames, int channels);
    long long framesRendered() const;  // the sequencers' clock

    // --- Used by the handles (main thread) ---------------------------------------------------
    std::mutex& controlLock() { return control; }
    SynthInstrument* addInstrument(SynthPatch patch);
    void removeInstrument(SynthInstrument* instrument);
    SequencerTrack* addTrack(SynthInstrument* target);
    void removeTrack(SequencerTrack* track);
    SourceChannel* addSource(SynthInstrument* instrument, std::vector<float> clip);
    void removeSource(SourceChannel* source);

private:
    void renderChunk(int frames);
    void mixSource(SourceChannel& source, int offset, int frames);
    void writeOut(float* out, int offset, int frames, int channels) const;

    mutable std::mutex control;  // guards everything below except the tap
    int rate;
    float listenerTarget = 1;
    bool open = true;
    SmoothedValue listener{1};
    bool listenerStarted = false;  // audio thread: false until the first block
    SoftLimiter limiter;
    StereoDelay echo;
    long long clock = 0;  // frames rendered
    std::vector<std::unique_ptr<SynthInstrument>> instruments;
    std::vector<std::unique_ptr<SequencerTrack>> tracks;
    std::vector<std::unique_ptr<SourceChannel>> sources;
    // Scratch of one chunk, sized at construction: instrument output, the mix, the echo send.
    std::vector<float> voiceBuffer, mixLeft, mixRight, sendLeft, sendRight;

    std::mutex tapLock;  // held by the audio thread while the tap runs
    CaptureTap tap;
};
