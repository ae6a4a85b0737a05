/*
 * Sound passes from the resampler through staging into the queue, and next() takes it out one
 * encoder frame at a time. append() is the single way into the queue, so queuedEnd counts silence
 * as well as converted sound, while nextPts counts what has left. At the end, drainResampler() has
 * to run before the last next(true), or the samples still inside the resampler are missed.
 */
#include "platform/media/AudioFrameConverter.h"

#include <algorithm>

#include "platform/media/FfmpegError.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

AudioFrameConverter::AudioFrameConverter(int inRate, int inChannels, int outRate, int outChannels, int frameSize)
    : outChannels(outChannels), frameSize(frameSize), staging(outChannels), planes(outChannels) {
    AVChannelLayout inLayout, outLayout;
    av_channel_layout_default(&inLayout, inChannels);
    av_channel_layout_default(&outLayout, outChannels);
    FfmpegError::check(swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLTP, outRate, &inLayout,
                                           AV_SAMPLE_FMT_FLT, inRate, 0, nullptr),
                       "sound converter");
    FfmpegError::check(swr_init(resampler), "sound converter");
    // Four frames is just the starting size; av_audio_fifo_write enlarges the queue when needed.
    queue = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, outChannels, frameSize * 4);
    frame = av_frame_alloc();
    if (!queue || !frame) throw FfmpegError("out of memory");
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = outRate;
    frame->nb_samples = frameSize;
    FfmpegError::check(av_channel_layout_copy(&frame->ch_layout, &outLayout), "sound frame");
    FfmpegError::check(av_frame_get_buffer(frame, 0), "sound frame");
}

AudioFrameConverter::~AudioFrameConverter() {
    swr_free(&resampler);
    if (queue) av_audio_fifo_free(queue);
    av_frame_free(&frame);
}

void AudioFrameConverter::reserve(int frames) {
    for (int c = 0; c < outChannels; ++c) {
        // Staging only grows. A resize may move the samples, so the plane pointers are taken
        // afresh each time.
        if (static_cast<int>(staging[c].size()) < frames) staging[c].resize(frames);
        planes[c] = reinterpret_cast<std::uint8_t*>(staging[c].data());
    }
}

void AudioFrameConverter::push(const float* interleaved, int frames) {
    if (frames <= 0) return;
    // An upper bound that includes samples the resampler still holds from earlier calls.
    const int capacity = swr_get_out_samples(resampler, frames);
    reserve(capacity);
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(interleaved)};
    append(FfmpegError::check(swr_convert(resampler, planes.data(), capacity, in, frames), "resampling"));
}

void AudioFrameConverter::drainResampler() {
    reserve(frameSize);
    // Null input flushes the resampler; 0 samples returned ends the loop.
    while (int n = FfmpegError::check(swr_convert(resampler, planes.data(), frameSize, nullptr, 0), "resampling"))
        append(n);
}

void AudioFrameConverter::pushSilence(std::int64_t outFrames) {
    reserve(frameSize);
    // Staging still holds earlier sound. One cleared frame then serves every round: 2500 samples
    // at frame size 1024 go in as 1024, 1024 and 452.
    for (auto& channel : staging) std::fill(channel.begin(), channel.end(), 0.0f);
    while (outFrames > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(outFrames, frameSize));
        append(n);
        outFrames -= n;
    }
}

void AudioFrameConverter::append(int frames) {
    if (frames <= 0) return;
    if (av_audio_fifo_write(queue, reinterpret_cast<void**>(planes.data()), frames) < frames)
        throw FfmpegError("out of memory");
    queuedEnd += frames;
}

AVFrame* AudioFrameConverter::next(bool partial) {
    const int queued = av_audio_fifo_size(queue);
    if (queued < frameSize && !(partial && queued > 0)) return nullptr;
    frame->nb_samples = frameSize;  // a re-allocation by make_writable must hold a whole frame
    FfmpegError::check(av_frame_make_writable(frame), "sound frame");
    frame->nb_samples = std::min(queued, frameSize);
    av_audio_fifo_read(queue, reinterpret_cast<void**>(frame->data), frame->nb_samples);
    // The stamp is the count of samples handed out before this frame: 0, 1024, 2048 for full
    // frames of 1024.
    frame->pts = nextPts;
    nextPts += frame->nb_samples;
    return frame;
}
