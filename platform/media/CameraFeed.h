// Feeds rendered frames into a recording. Each frame the app renders the view at the recording's
// size into an 8-bit RGBA framebuffer and calls capture(); the feed reads it back asynchronously
// into a ring of pixel buffer objects and maps each one a frame or two later, when the GPU is done
// with it, so the main thread does not stall. Frames arriving faster than the recording's frame
// rate are not read at all. Owns the pixel buffers and their fences.
//
// Thread rules: main thread only, with the GL context that made it current (also at destruction).
// The recorder must outlive the feed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class RecordingClock;
class Mp4Recorder;

class CameraFeed {
public:
    CameraFeed(Mp4Recorder& recorder, const RecordingClock& clock, int ringSize = 3);
    ~CameraFeed();  // hands over what is still being read back, then frees the buffers
    CameraFeed(const CameraFeed&) = delete;
    CameraFeed& operator=(const CameraFeed&) = delete;

    // Reads `width` × `height` pixels from the bottom left of `framebuffer` (0: the default one).
    // GL bindings the app had (read framebuffer, pixel pack buffer) are restored.
    void capture(unsigned framebuffer, int width, int height);
    void flush();  // hands over every pending read-back now (waits for the GPU)

    std::int64_t framesRead() const { return readCount; }

private:
    struct Slot {
        unsigned buffer = 0;      // pixel buffer object
        void* fence = nullptr;    // GLsync, signalled when the read is done
        std::size_t bytes = 0;    // allocated size of the buffer
        int width = 0, height = 0;
        double seconds = 0;       // recording clock at capture
    };

    bool readable(unsigned framebuffer);
    void issue(Slot& slot, unsigned framebuffer, int width, int height, double seconds);
    void collect(Slot& slot, bool wait);

    Mp4Recorder& recorder;
    const RecordingClock& clock;
    std::vector<Slot> ring;
    std::size_t next = 0;            // the slot the next capture uses (the oldest)
    std::int64_t lastSlot = -1;      // recording frame slot of the newest capture
    unsigned checkedFramebuffer = ~0u;
    bool checkedReadable = false;
    std::int64_t readCount = 0;
};
