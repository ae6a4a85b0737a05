/*
 * Keeps a texture with a framebuffer around it, draws the display plane into it and can copy the
 * result to main memory. The constructor either completes both GL objects or throws with neither
 * left behind. renderView() has to succeed before readRgb() has a picture to return; each call
 * reads whatever was drawn last.
 */
#include "media/CaptureTarget.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

#include "platform/engine/Host.h"
#include "platform/gpu/DisplayPlane.h"
#include "platform/gpu/Screen.h"

CaptureTarget::CaptureTarget(int width, int height) : w(width), h(height) {
    // Checked before any GL object exists, so this throw has nothing to release.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        throw std::runtime_error("capture size " + std::to_string(width) + " x " + std::to_string(height));
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // A constructor that throws gets no destructor call, so both objects are deleted here.
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
        throw std::runtime_error("the capture framebuffer is not complete");
    }
}

CaptureTarget::~CaptureTarget() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
}

bool CaptureTarget::renderView() {
    GameObject* plane = Host::exists() ? Host::current().find("Plane") : nullptr;
    auto* display = plane ? plane->getComponent<DisplayPlane>() : nullptr;
    // On false the target is left undrawn and keeps its earlier contents.
    if (!display || !plane->activeInHierarchy()) return false;
    // The picture keeps the window's proportions; a frame of another shape crops it, centred.
    const float windowAspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 0;
    // A window height of 0 passes an aspect of 0 instead of dividing by zero.
    display->draw(w, h, fbo, windowAspect);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

Bitmap CaptureTarget::readRgb() const {
    Bitmap image;
    image.width = w;
    image.height = h;
    image.channels = 3;
    image.pixels.resize(static_cast<std::size_t>(w) * h * 3);
    // RGBA is the one read format ES guarantees; alpha is dropped and rows are turned top first.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading into main memory waits until the GPU has finished the drawing, which makes this
    // costly to do every frame.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = &rgba[static_cast<std::size_t>(y) * w * 4];
        // GL delivers the bottom row first: with h = 4, row 0 goes to picture row 3 and row 3 to
        // row 0.
        std::uint8_t* out = &image.pixels[static_cast<std::size_t>(h - 1 - y) * w * 3];
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) out[x * 3 + c] = in[x * 4 + c];
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}
