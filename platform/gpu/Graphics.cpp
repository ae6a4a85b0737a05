/*
 * Runs material passes as full-screen triangles, either into a render target or straight into a
 * framebuffer. Both entry points check the pass number and then share draw(), which sets the GL
 * state, lets the material bind its program and inputs, and issues the triangle. The recorder, the
 * vertex array and the empty texture are shared by all calls; the two GL objects are made on first
 * need and live until releaseShared().
 */
#include "platform/gpu/Graphics.h"

#include <GLES3/gl3.h>

#include <chrono>
#include <stdexcept>

#include "platform/gpu/GlObjects.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/PassProfiler.h"
#include "platform/gpu/PassRecorder.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"

namespace {
PassRecorder* activeRecorder = nullptr;
GLuint vertexArray = 0;
GLuint empty = 0;
}  // namespace

void Graphics::setRecorder(PassRecorder* recorder) { activeRecorder = recorder; }
PassRecorder* Graphics::recorder() { return activeRecorder; }

unsigned Graphics::emptyTexture() {
    if (!empty) {
        // Made lazily, often while Material binds samplers: keep the active unit's texture.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        const unsigned char black[4] = {0, 0, 0, 0};
        glGenTextures(1, &empty);
        GlObjects::created();
        glBindTexture(GL_TEXTURE_2D, empty);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
        // The default minifying filter expects mipmaps; without this the one-level texture would
        // be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    return empty;
}

void Graphics::releaseShared() {
    if (empty) {
        glDeleteTextures(1, &empty);
        GlObjects::deleted();
    }
    if (vertexArray) {
        glDeleteVertexArrays(1, &vertexArray);
        GlObjects::deleted();
    }
    // Zeroed names make the next use create the objects again, for instance in a new context.
    empty = vertexArray = 0;
}

void Graphics::blit(const Material& material, int pass, RenderTarget& destination) {
    if (pass < 0 || pass >= material.shader().passCount()) throw std::out_of_range("no such shader pass");
    // Checked before recording, so a target needs create() even when GL is off.
    if (!destination.isCreated()) throw std::runtime_error("blit into a target without storage");
    // The recorder takes precedence over GL: while one is set, nothing is drawn even with GL on.
    if (activeRecorder) {
        activeRecorder->entries.push_back({material.shader().passName(pass), &destination, destination.name(),
                                           destination.width(), destination.height(), material.parameters()});
        return;
    }
    if (!GpuEnabled::get()) return;
    PassProfiler* profiler = PassProfiler::installed();
    if (profiler) glFinish();  // the queue before this pass is not its cost
    auto start = std::chrono::steady_clock::now();
    // The destination's own texture goes along so that apply() can replace any sampler bound to
    // it.
    draw(material, pass, destination.framebuffer(), destination.width(), destination.height(), destination.texture());
    RenderTarget::setActive(RenderTarget::active());  // restore the active target's binding
    if (profiler) {
        // GL queues work, so without this wait the time would cover little more than issuing the
        // commands.
        glFinish();
        std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        profiler->add(material.shader().passName(pass), destination.width(), destination.height(), spent.count());
    }
}

void Graphics::drawToFramebuffer(const Material& material, int pass, unsigned framebuffer, int width, int height) {
    if (pass < 0 || pass >= material.shader().passCount()) throw std::out_of_range("no such shader pass");
    if (!GpuEnabled::get() || activeRecorder) return;
    // Passing 0 means there is no destination texture to keep samplers away from.
    draw(material, pass, framebuffer, width, height, 0);
}

void Graphics::draw(const Material& material, int pass, unsigned framebuffer, int width, int height, unsigned destinationTexture) {
    // The vertex array holds no attributes, so the vertex shader has to produce the three corners
    // itself.
    if (!vertexArray) {
        glGenVertexArrays(1, &vertexArray);
        GlObjects::created();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // With blending and both tests off, the pass overwrites every pixel of the viewport, whatever
    // state earlier GL code left.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    material.apply(pass, destinationTexture);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

std::vector<float> Graphics::readPixels(const RenderTarget& target) {
    if (!GpuEnabled::get() || !target.isCreated()) return {};
    // Widening before the multiplication keeps the element count from overflowing int on large
    // targets.
    std::vector<float> pixels(static_cast<size_t>(target.width()) * target.height() * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_FLOAT, pixels.data());
    // Rebinds the active target's framebuffer, which the read replaced.
    RenderTarget::setActive(RenderTarget::active());
    return pixels;
}

void Graphics::finish() {
    if (GpuEnabled::get()) glFinish();
}
