/*
 * Declares the sound format to the recorder at construction, then passes each buffer on with the
 * clock's seconds at that moment.
 */
#include "platform/media/AudioFeed.h"

#include "platform/media/RecordingClock.h"
#include "platform/media/Mp4Recorder.h"

AudioFeed::AudioFeed(Mp4Recorder& recorder, const RecordingClock& clock, int sampleRate, int channels)
    : recorder(recorder), clock(clock) {
    recorder.attachAudio(sampleRate, channels);
}

void AudioFeed::push(const float* interleaved, int frames) { recorder.pushAudio(interleaved, frames, clock.seconds()); }
