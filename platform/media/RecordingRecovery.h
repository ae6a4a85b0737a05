// Recordings cut short by a crash or a kill: what a recorder left in its recordings folder. Each
// recording is written there as fragmented MP4 under an flock() (Mp4Writer), so a leftover is a
// file no one holds locked. A leftover is cut back to its last whole fragment (the box a kill
// interrupted is dropped) and reported playable when a video picture remains; a complete file
// there is a video the gallery refused earlier. The Recorder puts the playable ones into the
// gallery and removes the rest. Also removes the unplayable files older versions left in the
// temporary folder. Called at the recorder's start, on the main thread; reads, cuts and removes
// files, nothing else.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

class RecordingRecovery {
public:
    struct Leftover {
        std::filesystem::path file;
        bool playable = false;  // at least one video picture survives; the file was cut to its whole fragments
        bool finished = false;  // complete, not cut short (a video the gallery refused earlier)
    };

    // The ".mp4" files of `folder` that no running recorder holds, each made playable where it can be.
    static std::vector<Leftover> collect(const std::filesystem::path& folder);

    // The length up to which `file` consists of whole top-level MP4 boxes, ending after a media data
    // box (a fragment's header without its data is dropped too); 0 when nothing whole is there.
    static std::uintmax_t wholeLength(const std::filesystem::path& file);
    // True when the file opens as MP4 and holds at least one video picture.
    static bool hasVideo(const std::filesystem::path& file);

    // Removes "Vortelle <pid>-<n>.mp4" files of processes no longer running from `folder` (older
    // versions recorded into the temporary folder and left them there after a kill); their count.
    static int removeStaleTemporaryFiles(const std::filesystem::path& folder);

private:
    struct Boxes {
        std::uintmax_t whole = 0;  // length of the whole top-level boxes, as wholeLength()
        bool finished = false;     // the last box is the index a completed file ends with
    };
    static Boxes walk(const std::filesystem::path& file);
};
