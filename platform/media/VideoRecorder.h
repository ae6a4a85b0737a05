// One recording of the app's picture and sound, as the platform makes it. The desktop encodes an
// MP4 itself (VideoRecorderDesktop.cpp: an Mp4Recorder fed by the camera feed, which reads back
// the view rendered at the recording's size, and by the audio feed on the mixer's output); a
// browser films the canvas and records the app's Web Audio output with the page's MediaRecorder
// and hands the file to the user itself (VideoRecorderWeb.cpp). Made by the Recorder component,
// which owns it for one recording and calls the frame hook every frame.
//
// Thread rules: every call on the main thread, with the app's GL context current.
#pragma once
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/RecordingFormat.h"
#include "platform/media/RecordingResult.h"

class AudioEngine;

class VideoRecorder {
public:
    // Draws the app's view (the fluid without the interface) into an 8-bit RGBA framebuffer of
    // `width` x `height` pixels and gives its name, or 0 when there is nothing to draw. May throw
    // std::runtime_error when GL refuses the framebuffer.
    using ViewRenderer = std::function<unsigned(int width, int height)>;

    // Starts recording into `path` (which must not exist yet; a browser only takes its name) with
    // the sound of `sound` (may be null: silence). A recorder that could not start says so through
    // failed() and error() at once.
    static std::unique_ptr<VideoRecorder> start(const RecordingFormat& format, std::filesystem::path path,
                                                AudioEngine* sound);
    // A fresh path in the temporary folder for a recording ("Vortelle <pid>-<n>.mp4").
    static std::filesystem::path temporaryPath();

    virtual ~VideoRecorder() = default;  // a recording still running is finished (the file kept or handed over)

    virtual const RecordingFormat& format() const = 0;
    virtual bool failed() const = 0;
    virtual std::string error() const = 0;

    // The frame hook: the window holds this frame's view and the interface is not drawn over it
    // yet. A recorder takes a picture when its video has a new frame due (at most its frame rate):
    // the desktop's renders it through `renderView`, a browser's copies the canvas.
    // `engineSeconds` is the engine's time of the frame.
    virtual void viewDrawn(double engineSeconds, const ViewRenderer& renderView) = 0;

    // Ends the recording; the future answers once the file is complete (outcome `saved`: the
    // caller puts it into the gallery) or handed over by the platform itself (shared, downloaded,
    // cancelled), or failed. Repeated calls give the same future.
    virtual std::shared_future<RecordingResult> finish() = 0;
    // The app is closing: the result where it can be waited for now (the desktop); nothing where
    // the platform completes the hand-over on its own after the recorder is gone (a browser).
    virtual std::optional<RecordingResult> finishBeforeExit() = 0;
};
