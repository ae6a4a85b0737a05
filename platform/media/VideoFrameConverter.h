// Turns RGBA read-backs into the encoder's YUV420P picture with libswscale, scaling when the
// source size differs from the recording's and flipping read-backs that arrive bottom row first
// (GL's order). Used by Mp4Recorder's encoder thread only; owns the scaler and the picture.
#pragma once
#include <cstdint>

struct AVFrame;
struct SwsContext;

enum class RowOrder { TopFirst, BottomFirst };

class VideoFrameConverter {
public:
    VideoFrameConverter(int width, int height);  // the encoder's picture size in pixels
    ~VideoFrameConverter();
    VideoFrameConverter(const VideoFrameConverter&) = delete;
    VideoFrameConverter& operator=(const VideoFrameConverter&) = delete;

    // Converts `rgba` (width × height pixels, 4 bytes each, rows packed) into picture().
    void convert(const std::uint8_t* rgba, int width, int height, RowOrder order);
    AVFrame* picture() { return frame; }  // the last converted picture; its pts is the caller's

private:
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
};
