// What became of one recording, as its recorder answers once it is finished: the file saved where
// it was recorded (the desktop: the recorder then puts it into the gallery), handed to the user by
// the browser itself (shared, downloaded, or the share sheet cancelled), or failed. Plain values.
#pragma once
#include <filesystem>
#include <string>

#include "platform/sys/Handover.h"

struct RecordingResult {
    Handover outcome = Handover::failed;
    std::filesystem::path path;  // the finished file, or the name the browser handed it over as
    std::string error;           // why it failed; empty otherwise
    double seconds = 0;          // length of the video
    // Stopped before its first picture (two quick presses): nothing is delivered, and nothing stays.
    bool empty = false;
};
