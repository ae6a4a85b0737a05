// What a recording is made of: picture size and rate, sound rate and channels, the video bit rate
// and the keyframe interval. Built by the recorder component from the settings, read by
// VideoRecorder and CameraFeed. Plain values.
#pragma once
#include <cmath>
#include <cstdint>

struct RecordingFormat {
    int width = 720;                         // pixels
    int height = 1280;                       // pixels
    int frameRate = 30;                      // frames per second
    int sampleRate = 48000;                  // sound samples per second and channel
    int channels = 2;                        // sound channels
    std::int64_t videoBitRate = 5'909'760;   // bits per second
    int keyframeInterval = 3;                // seconds between keyframes
    std::int64_t audioBitRate = 128'000;     // bits per second

    // The frame of the video grid that a picture taken at `seconds` fills: the nearest one, so that
    // stamps jittering around a 30 fps source still land one per frame.
    std::int64_t frameSlot(double seconds) const { return std::llround(seconds * frameRate); }

    // 1080 × 1920 (full HD) or 720 × 1280, turned to landscape for a screen strictly wider than high;
    // only the orientation of the screen matters, not its resolution.
    static RecordingFormat forScreen(int screenWidth, int screenHeight, bool fullHd, int sampleRate) {
        RecordingFormat format;
        const bool landscape = screenWidth > screenHeight;
        const int shortSide = fullHd ? 1080 : 720, longSide = fullHd ? 1920 : 1280;
        format.width = landscape ? longSide : shortSide;
        format.height = landscape ? shortSide : longSide;
        format.sampleRate = sampleRate;
        return format;
    }
};
