// The camera feed on a real GLES 3 context (Mesa llvmpipe): known render targets read back
// through the pixel buffer ring, encoded, and read back from the file.
#include <gtest/gtest.h>

#include <thread>

#include "gpu/GpuTestContext.h"
#include "unit/media/Mp4Probe.h"
#include "unit/media/TempFolder.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/RecordingClock.h"
#include "platform/media/VideoRecorder.h"
#include "platform/sys/Log.h"

namespace {

// A colour render target with its framebuffer, as the app renders the view into.
struct Target {
    GLuint texture = 0, framebuffer = 0;
    int width, height;
    Target(int width, int height, GLenum internal, GLenum format, GLenum type) : width(width), height(height) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, type, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    ~Target() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    // White in the upper half of the picture (GL's higher rows), black below.
    void drawUpperHalfWhite() {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, height / 2, width, height - height / 2);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

RecordingFormat small() {
    RecordingFormat format;
    format.width = 96;
    format.height = 160;
    return format;
}

// Renders and captures about 60 times a second for `seconds` of real time.
void film(CameraFeed& feed, Target& target, double seconds) {
    RecordingClock wall;
    while (wall.seconds() < seconds) {
        target.drawUpperHalfWhite();
        feed.capture(target.framebuffer, target.width, target.height);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

class CameraFeedTest : public ::testing::Test {
protected:
    void SetUp() override { GpuTestContext::ensure(); }
    TempFolder folder;
};

}  // namespace

TEST_F(CameraFeedTest, ReadsBackTheTargetUprightAtThirtyFramesASecond) {
    RecordingClock clock;
    VideoRecorder recorder(small(), folder.path / "camera.mp4");
    Target target(96, 160, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    std::int64_t read = 0;
    {
        CameraFeed feed(recorder, clock);
        film(feed, target, 1.0);
        feed.flush();
        read = feed.framesRead();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    RecordingResult result = recorder.finish().get();
    ASSERT_TRUE(result.success) << result.error;
    // Rendering at ~60 fps, only one picture per recording frame is read back.
    EXPECT_GE(read, 10);  // a loaded machine renders slower; the point is the upper bound
    EXPECT_LE(read, 32);
    Mp4Probe probe = Mp4Probe::read(result.path);
    EXPECT_EQ(probe.width, 96);
    EXPECT_EQ(probe.height, 160);
    EXPECT_NEAR(probe.seconds, 1.0, 0.15);
    EXPECT_GT(probe.topLuma, 200);
    EXPECT_LT(probe.bottomLuma, 50);
}

TEST_F(CameraFeedTest, ScalesAnotherSizeToTheRecording) {
    RecordingClock clock;
    VideoRecorder recorder(small(), folder.path / "scaled.mp4");
    Target target(48, 80, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    {
        CameraFeed feed(recorder, clock);
        film(feed, target, 0.3);
    }
    RecordingResult result = recorder.finish().get();
    ASSERT_TRUE(result.success) << result.error;
    Mp4Probe probe = Mp4Probe::read(result.path);
    EXPECT_EQ(probe.width, 96);
    EXPECT_GT(probe.topLuma, 200);
    EXPECT_LT(probe.bottomLuma, 50);
}

TEST_F(CameraFeedTest, LeavesTheAppsBindingsAsTheyWere) {
    RecordingClock clock;
    VideoRecorder recorder(small(), folder.path / "bindings.mp4");
    Target filmed(96, 160, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE), other(8, 8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    GLuint appBuffer = 0;
    glGenBuffers(1, &appBuffer);
    CameraFeed feed(recorder, clock);
    filmed.drawUpperHalfWhite();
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
    VideoRecorder recorder(small(), folder.path / "float.mp4");
    Target target(96, 160, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
    Log::Capture log;
    {
        CameraFeed feed(recorder, clock);
        film(feed, target, 0.2);
        EXPECT_EQ(feed.framesRead(), 0);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Camera feed cannot read framebuffer"));
    Log::setQuiet(true);
    EXPECT_FALSE(recorder.finish().get().success);  // nothing was filmed
    Log::setQuiet(false);
}
