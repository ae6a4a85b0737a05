/*
 * Copies rendered frames to the recorder through a ring of pixel pack buffers, so that a read can
 * finish while later frames are drawn. A capture takes at most one frame per recording slot,
 * starts a read into the next buffer and sets a fence; later captures hand over the buffers whose
 * fences have passed. A null fence marks a free buffer, and visits start at next, the oldest, so
 * frames reach the recorder in capture order. The GL context must be current for these calls, and
 * flush() delivers what is still pending.
 */
#include "platform/media/CameraFeed.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/media/RecordingClock.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/sys/Log.h"

namespace {

// Keeps the app's read framebuffer and pixel pack buffer bound as they were.
class BindingGuard {
public:
    BindingGuard() {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &buffer);
    }
    ~BindingGuard() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(buffer));
    }

private:
    GLint framebuffer = 0, buffer = 0;
};

}  // namespace

// With at least two buffers, one read can run while another is handed over: a request for 1
// becomes 2, for 20 becomes 8. Storage comes with the first read, when the frame size is known.
CameraFeed::CameraFeed(Mp4Recorder& recorder, const RecordingClock& clock, int ringSize)
    : recorder(recorder), clock(clock), ring(static_cast<std::size_t>(std::clamp(ringSize, 2, 8))) {
    for (auto& slot : ring) glGenBuffers(1, &slot.buffer);
}

CameraFeed::~CameraFeed() {
    // Pending frames still go to the recorder here, so it must outlive the feed, and the buffers
    // must exist until they are mapped.
    flush();
    for (auto& slot : ring) glDeleteBuffers(1, &slot.buffer);
}

void CameraFeed::capture(unsigned framebuffer, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const double seconds = clock.seconds();
    const auto slot = recorder.format().frameSlot(seconds);
    if (slot <= lastSlot) return;  // this recording frame is already taken
    BindingGuard keep;
    if (!readable(framebuffer)) return;
    // Marked as taken only now, so an unreadable framebuffer does not use up the slot.
    lastSlot = slot;
    Slot& target = ring[next];
    if (target.fence) collect(target, true);  // the oldest: issued ring-size captures ago
    issue(target, framebuffer, width, height, seconds);
    next = (next + 1) % ring.size();
    // Hand over, oldest first, whatever the GPU has already finished.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        Slot& pending = ring[(next + i) % ring.size()];
        if (!pending.fence) continue;
        // A zero timeout only polls. Stopping at the first unfinished read keeps the order: with
        // four slots and next at 1, the visit goes 1, 2, 3, 0.
        if (glClientWaitSync(static_cast<GLsync>(pending.fence), 0, 0) == GL_TIMEOUT_EXPIRED) break;
        collect(pending, false);
    }
}

// Only 8-bit normalised colour reads back as RGBA bytes in GLES 3; other formats would fail.
bool CameraFeed::readable(unsigned framebuffer) {
    // The answer is kept for the last framebuffer asked about, so the query and the log line are
    // not repeated per frame.
    if (framebuffer == checkedFramebuffer) return checkedReadable;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &type);
    checkedFramebuffer = framebuffer;
    checkedReadable = type == GL_UNSIGNED_NORMALIZED &&
                      glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!checkedReadable) Log::write("Camera feed cannot read framebuffer " + std::to_string(framebuffer));
    return checkedReadable;
}

void CameraFeed::issue(Slot& slot, unsigned framebuffer, int width, int height, double seconds) {
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (slot.bytes != bytes) {  // only when the size changes, never per frame
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
        slot.bytes = bytes;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // With a pack buffer bound, the null pointer means offset 0 in it, and the call need not wait
    // for the pixels.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    slot.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    slot.width = width;
    slot.height = height;
    slot.seconds = seconds;
}

void CameraFeed::collect(Slot& slot, bool wait) {
    auto fence = static_cast<GLsync>(slot.fence);
    if (wait) glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{1'000'000'000});
    glDeleteSync(fence);
    // Cleared before mapping, so a failed map drops the frame but still frees the slot.
    slot.fence = nullptr;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(slot.bytes), GL_MAP_READ_BIT);
    if (!mapped) return;
    // assign() copies once into a recycled buffer, and into a fresh one without zero-filling it first.
    std::vector<std::uint8_t> pixels = recorder.spareBuffer();
    const auto* bytes = static_cast<const std::uint8_t*>(mapped);
    pixels.assign(bytes, bytes + slot.bytes);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    ++readCount;
    recorder.addFrame(std::move(pixels), slot.width, slot.height, RowOrder::BottomFirst, slot.seconds);
}

void CameraFeed::flush() {
    BindingGuard keep;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        Slot& pending = ring[(next + i) % ring.size()];
        if (pending.fence) collect(pending, true);
    }
}
