// Feeds the app's mixed sound into a recording: the audio output hands every buffer it plays to
// push(), which stamps it with the recording clock and queues it in the recorder's lock-free ring.
// Made by the recorder component with the recorder, the clock and the output's format.
//
// Thread rules: construct and destroy on the main thread; push() only from the audio callback
// thread, between the two (the owner stops delivering before it destroys the feed). push() never
// blocks and never allocates. The recorder must outlive the feed.
#pragma once

class RecordingClock;
class Mp4Recorder;

class AudioFeed {
public:
    AudioFeed(Mp4Recorder& recorder, const RecordingClock& clock, int sampleRate, int channels);
    AudioFeed(const AudioFeed&) = delete;
    AudioFeed& operator=(const AudioFeed&) = delete;

    // `frames` frames of interleaved float samples (channels as given at construction).
    void push(const float* interleaved, int frames);

private:
    Mp4Recorder& recorder;
    const RecordingClock& clock;
};
