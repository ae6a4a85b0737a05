// One MP4 file being written: an H.264 (libx264) video stream and an AAC audio stream, each with its
// encoder, and the muxer. Used only by Mp4Recorder's encoder thread, which feeds it converted
// frames; it owns every FFmpeg object of the file. open(), encode*() and finish() throw FfmpegError;
// abandon() closes and removes the partial file (only ever a file that open() itself created).
// The file is fragmented MP4, a fragment each half second written through at once, so a recording
// cut short by a crash stays playable up to its last whole fragment, at most a second before the
// cut; while it is written the file holds an exclusive flock(), which tells RecordingRecovery that
// it is not a leftover.
#pragma once
#include <filesystem>

#include "platform/media/RecordingFormat.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

class Mp4Writer {
public:
    Mp4Writer(const RecordingFormat& format, std::filesystem::path path);
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    void open();  // refuses to replace an existing file
    void encodeVideo(const AVFrame* frame);  // YUV420P at the format's size, pts in frames
    void encodeAudio(const AVFrame* frame);  // planar float, pts in samples
    void finish();   // drains both encoders and completes the file
    void abandon();  // after a failure: closes and removes the file

    int audioSampleRate() const;  // the rate AAC is encoded at (the nearest the encoder supports)
    int audioFrameSize() const;   // samples per AAC frame
    const std::filesystem::path& path() const { return file; }

private:
    void openVideo();
    void openAudio();
    AVStream* addStream(AVCodecContext* codec);
    void encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);
    void release();
    void unlock();

    RecordingFormat format;
    std::filesystem::path file;
    bool created = false;  // open() made the file, so abandon() may remove it
    int lockFd = -1;       // holds the file's flock() until it is complete or abandoned
    AVFormatContext* container = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = nullptr;
};
