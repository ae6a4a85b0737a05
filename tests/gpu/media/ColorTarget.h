// A colour texture with its framebuffer, as the app renders the recorded view into; made and
// freed on the current GL context. Shared by the camera feed's GPU test and the recording benchmark.
#pragma once
#include <GLES3/gl3.h>

struct ColorTarget {
    GLuint texture = 0, framebuffer = 0;
    int width, height;
    ColorTarget(int width, int height, GLenum internal = GL_RGBA8, GLenum format = GL_RGBA,
                GLenum type = GL_UNSIGNED_BYTE)
        : width(width), height(height) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, type, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    ~ColorTarget() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    ColorTarget(const ColorTarget&) = delete;
    ColorTarget& operator=(const ColorTarget&) = delete;
};
