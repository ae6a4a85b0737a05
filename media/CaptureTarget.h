// An 8-bit RGBA framebuffer that the fluid view is rendered into for capture, without the
// interface on top: the screenshot reads it back once, the recorder hands it to the camera feed
// every frame. Made by ScreenshotTaker and Recorder; owns its GL texture and framebuffer.
// Main thread only, with the app's GL context current (also at destruction).
#pragma once
#include <cstdint>

#include "platform/media/Bitmap.h"

class CaptureTarget {
public:
    CaptureTarget(int width, int height);  // pixels; throws std::runtime_error when GL refuses
    ~CaptureTarget();
    CaptureTarget(const CaptureTarget&) = delete;
    CaptureTarget& operator=(const CaptureTarget&) = delete;

    int width() const { return w; }   // pixels
    int height() const { return h; }  // pixels
    unsigned framebuffer() const { return fbo; }

    // Draws what the main camera shows (the display plane of the running host) into this target,
    // filling it with the window's proportions kept (a target of another shape crops the picture,
    // centred); false when there is no plane to draw. The window's framebuffer is bound again afterwards.
    bool renderView();
    // The pixels as RGB, top row first (the order picture files keep).
    Bitmap readRgb() const;

private:
    int w, h;
    unsigned tex = 0, fbo = 0;
};
