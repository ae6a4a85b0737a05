// The camera feed on a real GLES 3 context (Mesa llvmpipe): known render targets read back
// through the pixel buffer ring, encoded, and read back from the file.
#include <gtest/gtest.h>

#include <thread>

#include "ColorTarget.h"
#include "gpu/GpuTestContext.h"
#include "unit/media/Mp4Probe.h"
#include "unit/media/TempFolder.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/Mp4Recorder.h"
#include "platform/sys/Log.h"

namespace {

// White in the upper half of the picture (GL's higher rows), black below.
void drawUpperHalfWhite(const ColorTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear ignores the viewport but obeys the scissor box, so the second clear paints only the
    // upper rows: 80 to 159 of a target 160 high. With an odd height the extra row goes to the
    // white half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, target.height / 2, target.width, target.height - target.height / 2);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left on, the scissor would confine the next call's black clear to the upper half, and it
    // would clip framebuffer blits as well.
    glDisable(GL_SCISSOR_TEST);
}

RecordingFormat small() {
    RecordingFormat format;
    format.width = 96;
    format.height = 160;
    return format;
}

// Renders and captures about 60 times a second for `seconds` of real time.
void film(CameraFeed& feed, const ColorTarget& target, double seconds) {
    // Times the loop separately from the clock the feed was given. The sleep comes on top of the
    // drawing, so captures come at most 1000 / 16 = 62.5 times a second, and fewer on a slow
    // machine.
    RecordingClock wall;
    while (wall.seconds() < seconds) {
        drawUpperHalfWhite(target);
        feed.capture(target.framebuffer, target.width, target.height);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

class CameraFeedTest : public ::testing::Test {
protected:
    // The context has to be current before a test body builds its ColorTarget and CameraFeed,
    // which need GL.
    void SetUp() override { GpuTestContext::ensure(); }
    TempFolder folder;
};

}  // namespace

TEST_F(CameraFeedTest, ReadsBackTheTargetUprightAtThirtyFramesASecond) {
    RecordingClock clock;
    Mp4Recorder recorder(small(), folder.path / "camera.mp4");
    ColorTarget target(96, 160);
    std::int64_t read = 0;
    {
        // The feed lives in a block of its own so that it is gone before finish() is called on the
        // recorder it refers to; its count must therefore be copied out first, after the flush.
        CameraFeed feed(recorder, clock);
        film(feed, target, 1.0);
        feed.flush();
        read = feed.framesRead();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    RecordingResult result = recorder.finish().get();
    ASSERT_EQ(result.outcome, Handover::saved) << result.error;
    // Rendering at ~60 fps, only one picture per recording frame is read back.
    EXPECT_GE(read, 10);  // a loaded machine renders slower; the point is the upper bound
    // One second at 30 frames is 30 reads, with two to spare; reading every capture would give
    // about 60.
    EXPECT_LE(read, 32);
    Mp4Probe probe = Mp4Probe::read(result.path);
    EXPECT_EQ(probe.width, 96);
    EXPECT_EQ(probe.height, 160);
    EXPECT_NEAR(probe.seconds, 1.0, 0.15);
    // GL's rows run from the bottom up, so a picture stored without turning it over would fail
    // both luma checks.
    EXPECT_GT(probe.topLuma, 200);
    EXPECT_LT(probe.bottomLuma, 50);
}

TEST_F(CameraFeedTest, ScalesAnotherSizeToTheRecording) {
    RecordingClock clock;
    Mp4Recorder recorder(small(), folder.path / "scaled.mp4");
    // Exactly half of 96 × 160 each way, so the proportions match and the white edge stays at
    // mid-height after scaling.
    ColorTarget target(48, 80);
    {
        CameraFeed feed(recorder, clock);
        film(feed, target, 0.3);
    }
    RecordingResult result = recorder.finish().get();
    ASSERT_EQ(result.outcome, Handover::saved) << result.error;
    Mp4Probe probe = Mp4Probe::read(result.path);
    EXPECT_EQ(probe.width, 96);
    EXPECT_GT(probe.topLuma, 200);
    EXPECT_LT(probe.bottomLuma, 50);
}

TEST_F(CameraFeedTest, LeavesTheAppsBindingsAsTheyWere) {
    RecordingClock clock;
    Mp4Recorder recorder(small(), folder.path / "bindings.mp4");
    ColorTarget filmed(96, 160), other(8, 8);
    GLuint appBuffer = 0;
    glGenBuffers(1, &appBuffer);
    CameraFeed feed(recorder, clock);
    drawUpperHalfWhite(filmed);
    // This must follow the drawing, which binds GL_FRAMEBUFFER and with it the read binding too.
    // Both bindings are set to objects other than the filmed target and zero, so a capture that
    // merely reset them to either would be noticed.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, appBuffer);
    feed.capture(filmed.framebuffer, 96, 160);
    GLint readFramebuffer = 0, packBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    EXPECT_EQ(GLuint(readFramebuffer), other.framebuffer);
    EXPECT_EQ(GLuint(packBuffer), appBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glDeleteBuffers(1, &appBuffer);
}

TEST_F(CameraFeedTest, RefusesAFloatTargetWithOneLogLine) {
    RecordingClock clock;
    Mp4Recorder recorder(small(), folder.path / "float.mp4");
    ColorTarget target(96, 160, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
    // Starts before the feed exists and is checked after it is gone. In 0.2 seconds about a dozen
    // captures are refused, so a single line shows that the message is not repeated for each.
    Log::Capture log;
    {
        CameraFeed feed(recorder, clock);
        film(feed, target, 0.2);
        EXPECT_EQ(feed.framesRead(), 0);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Camera feed cannot read framebuffer"));
    // Silenced only once the lines are counted, and restored after get() has waited for the
    // outcome, since the setting would carry over into later tests.
    Log::setQuiet(true);
    EXPECT_EQ(recorder.finish().get().outcome, Handover::failed);  // nothing was filmed
    Log::setQuiet(false);
}
