// The record button's work: one press starts an MP4 recording of the fluid (without the interface)
// with the app's whole sound, the next press stops it and puts the video into the gallery, named
// by the date and time it began ("Vortelle 2026-05-17 14-03-09.mp4"); meanwhile the button blinks
// and the RecordingIndicator shows a red dot and the elapsed time. A recording is written into
// `<data-dir>/Recordings/`; a video the gallery refuses stays there and the user is told where.
// At start, recordings a crash cut short are recovered into the gallery (RecordingRecovery).
// How picture and sound are taken is the platform's VideoRecorder: this component hands it the view
// once a frame (onPostRender, before the interface is drawn) and answers what became of the file.
// Lives on its own scene object; the record button, the menu and the F10 key call
// StartRecording(). Owns the objects of the running recording (clock, video recorder, the capture
// framebuffer); each recording makes new ones.
//
// Thread rules: everything here runs on the main thread, flags included.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/media/RecordingFormat.h"

class AudioEngine;
class Blinking;
class CaptureTarget;
class Gallery;
struct GallerySaveResult;
struct RecordingResult;
class NavierStokesSettings;
class RecordingClock;
class RecordingIndicator;
class VideoRecorder;

class Recorder : public Component {
public:
    static constexpr const char* buttonName = "RecBtn";

    bool isRecording = false;                   // a recording is running or being finished
    bool isStopping = false;                    // finishing of the current recording has begun
    AudioEngine* listener = nullptr;            // the recorded sound: the app's whole output
    std::unique_ptr<RecordingClock> clock;      // the elapsed time the indicator shows
    std::unique_ptr<VideoRecorder> recorder;    // the platform's recorder of the current recording
    NavierStokesSettings* Settings = nullptr;   // owner of the settings document
    Gallery* gallery = nullptr;                 // where finished videos go
    RecordingIndicator* indicator = nullptr;    // the red dot and elapsed time; set by the scene

    Recorder();
    ~Recorder() override;  // a recording still running is finished and saved before this returns

    void start() override;          // resets the flags, recovers what a crash left
    void update() override;         // ends a failed recording; the red dot and time, or "Saving video..."
    void onPostRender() override;   // hands the recorder the view when a new video frame is due

    void StartRecording();  // toggles
    Routine StopRecording();

    // The video's size and rates for the current screen and "Record quality".
    RecordingFormat chooseFormat() const;

    // Where recordings are written while they run: `<data-dir>/Recordings/` (a folder of its own
    // in the temporary folder without a preference store).
    static std::filesystem::path recordingsFolder();
    // "Vortelle 2026-05-17 14-03-09.mp4" for a recording that began at that local time.
    static std::string videoName(std::int64_t secondsSinceEpoch);

private:
    bool beginRecording();
    void abandon(const std::string& why);
    void finishRecording(const std::string& message, float seconds = 0);
    void saveNow();
    Routine recoverLeftovers();
    // The message for a video the gallery took, or the place it stays at when it did not.
    static std::string savedMessage(const GallerySaveResult& saved, const std::filesystem::path& video);
    // The message for a video the platform shared, downloaded or kept back itself.
    static std::string handedOverMessage(const RecordingResult& video);
    Blinking* button() const;

    std::unique_ptr<CaptureTarget> view;  // the fluid rendered at the recording's size, made when first asked
};
