/*
 * Picks a texture storage for each render-target format by trying candidates on the live context,
 * and keeps the answers in one static table. The first of() after start or after forget() runs the
 * probe, which builds a tiny framebuffer per candidate and keeps the first complete one. Later
 * calls are table reads. Probing needs a current GL context and ends by logging the result.
 */
#include "platform/gpu/RenderFormats.h"

#include <GLES3/gl3.h>

#include <array>
#include <cstring>

#include "platform/sys/Log.h"

namespace {
struct Table {
    bool probed = false;
    std::array<RenderFormats::Storage, 3> storage;  // by RenderTextureFormat
};
Table& table() {
    static Table t;
    return t;
}

int channelsOf(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::RHalf: return 1;
        case RenderTextureFormat::RGHalf: return 2;
        case RenderTextureFormat::ARGBHalf: break;
    }
    return 4;
}

// Channel counts index the tables from one, so storage(2, false) gives GL_RG16F, GL_RG and
// GL_HALF_FLOAT. The callers pass 1, 2 or 4, which leaves the three-channel entries unused. Half
// floats count as filterable without asking.
RenderFormats::Storage storage(int channels, bool wide) {
    static const GLenum formats[] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
    static const GLenum half[] = {GL_R16F, GL_RG16F, GL_RGB16F, GL_RGBA16F};
    static const GLenum full[] = {GL_R32F, GL_RG32F, GL_RGB32F, GL_RGBA32F};
    RenderFormats::Storage s;
    s.internalFormat = wide ? full[channels - 1] : half[channels - 1];
    s.format = formats[channels - 1];
    s.type = wide ? GL_FLOAT : GL_HALF_FLOAT;
    s.linear = !wide || RenderFormats::hasExtension("OES_texture_float_linear");
    return s;
}

bool drawable(const RenderFormats::Storage& s) {
    GLint boundTexture = 0, boundFramebuffer = 0;
    // The probe can run inside another method's GL work, so both bindings it disturbs are saved
    // here and put back below.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, s.internalFormat, 4, 4, 0, s.format, s.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(boundFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    // A refused format leaves an error behind; it is an answer here, not a fault.
    while (glGetError() != GL_NO_ERROR) {}
    return complete;
}

void probe() {
    Table& t = table();
    for (auto format : {RenderTextureFormat::RHalf, RenderTextureFormat::RGHalf, RenderTextureFormat::ARGBHalf}) {
        int channels = channelsOf(format);
        RenderFormats::Storage chosen;
        // For RHalf the order is R16F, RGBA16F, R32F, RGBA32F. ARGBHalf already has four channels,
        // so its second and fourth tries repeat the ones before. When all fail, the default
        // Storage stays, with usable false.
        for (auto candidate : {storage(channels, false), storage(4, false), storage(channels, true), storage(4, true)}) {
            if (!drawable(candidate)) continue;
            chosen = candidate;
            chosen.usable = true;
            break;
        }
        t.storage[static_cast<int>(format)] = chosen;
    }
    // Must be set before describe(), which calls of(); with the flag still false, of() would probe
    // again without end.
    t.probed = true;
    Log::write(RenderFormats::describe());
}

const char* name(GLenum internal) {
    switch (internal) {
        case GL_R16F: return "R16F";
        case GL_RG16F: return "RG16F";
        case GL_RGBA16F: return "RGBA16F";
        case GL_R32F: return "R32F";
        case GL_RG32F: return "RG32F";
        case GL_RGBA32F: return "RGBA32F";
        default: return "none";
    }
}
}  // namespace

const RenderFormats::Storage& RenderFormats::of(RenderTextureFormat format) {
    if (!table().probed) probe();
    // The reference points into the static table, so a later forget() and probe change what its
    // holder sees.
    return table().storage[static_cast<int>(format)];
}

void RenderFormats::forget() { table() = Table{}; }

bool RenderFormats::hasExtension(const std::string& wanted) {
    // The prefix is dropped from both the wanted and the offered name, so "GL_EXT_x" and "EXT_x"
    // match each other in either direction.
    std::string bare = wanted.rfind("GL_", 0) == 0 ? wanted.substr(3) : wanted;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* offered = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (!offered) continue;
        if (std::strncmp(offered, "GL_", 3) == 0) offered += 3;
        if (bare == offered) return true;
    }
    return false;
}

std::string RenderFormats::describe() {
    std::string line = "Render targets: ";
    const char* labels[] = {"one channel ", ", two ", ", four "};
    // The loop casts 0 to 2 into RenderTextureFormat, so the labels must keep the order of that
    // enum.
    for (int i = 0; i < 3; ++i) {
        const Storage& s = of(static_cast<RenderTextureFormat>(i));
        line += labels[i];
        line += s.usable ? name(s.internalFormat) : "none";
        if (s.usable && !s.linear) line += " (nearest)";
    }
    if (hasExtension("EXT_color_buffer_float")) line += ", drawn through EXT_color_buffer_float";
    else if (hasExtension("EXT_color_buffer_half_float")) line += ", drawn through EXT_color_buffer_half_float";
    return line;
}
