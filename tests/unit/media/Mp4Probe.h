// Reads back what a recording contains with libavformat/libavcodec: the streams' codecs and
// formats, the duration, the number of video frames, and the brightness of the top and bottom
// rows of the first picture (to see that it is upright).
#pragma once
#include <filesystem>
#include <string>

struct Mp4Probe {
    bool opened = false;
    std::string container;
    std::string videoCodec, audioCodec;
    int width = 0, height = 0;
    double frameRate = 0;      // the stream's base frame rate
    int sampleRate = 0, channels = 0;
    double seconds = 0;        // the container's duration
    long videoFrames = 0;      // counted by demuxing
    long keyframes = 0;
    double topLuma = -1, bottomLuma = -1;  // 0..255, averaged over the first and last rows of frame one

    static Mp4Probe read(const std::filesystem::path& file);
};
