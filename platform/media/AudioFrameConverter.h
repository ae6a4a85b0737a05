// Turns the mixer's interleaved float sound into AAC's planar float frames with libswresample,
// resampling when the mixer's rate differs from the encoder's, and queues it until a whole encoder
// frame is there. Used by Mp4Recorder's encoder thread only; owns the resampler and the queue.
#pragma once
#include <cstdint>
#include <vector>

struct AVAudioFifo;
struct AVFrame;
struct SwrContext;

class AudioFrameConverter {
public:
    // `inRate`/`inChannels`: the mixer's output; `outRate`/`outChannels`/`frameSize`: the encoder's.
    AudioFrameConverter(int inRate, int inChannels, int outRate, int outChannels, int frameSize);
    ~AudioFrameConverter();
    AudioFrameConverter(const AudioFrameConverter&) = delete;
    AudioFrameConverter& operator=(const AudioFrameConverter&) = delete;

    void push(const float* interleaved, int frames);  // frames at the input rate
    void pushSilence(std::int64_t outFrames);          // frames at the output rate
    void drainResampler();                             // the resampler's last buffered samples

    // The next encoder frame, stamped in output samples; null while less than a frame is queued
    // (or, with `partial`, while nothing is queued). Valid until the next call.
    AVFrame* next(bool partial = false);
    std::int64_t produced() const { return queuedEnd; }  // output samples converted so far

private:
    void reserve(int frames);
    void append(int frames);

    SwrContext* resampler = nullptr;
    AVAudioFifo* queue = nullptr;
    AVFrame* frame = nullptr;
    int outChannels;
    int frameSize;
    std::vector<std::vector<float>> staging;  // resampler output before queueing, one per channel
    std::vector<std::uint8_t*> planes;         // pointers into staging
    std::int64_t nextPts = 0;
    std::int64_t queuedEnd = 0;
};
