/*
 * Owns the GL texture and framebuffer behind each target and lists the living targets by serial.
 * Construction only registers a target; create() checks the size and allocates, and specify()
 * gives the GL names their storage, both then and after a lost context. Methods that bind a
 * framebuffer for a moment put back the one of activeTarget, so that pointer has to match what
 * setActive() last bound. With GL off, create() only sets the created flag, and drawing calls do
 * nothing.
 */
#include "platform/gpu/RenderTarget.h"

#include <GLES3/gl3.h>

#include <map>
#include <stdexcept>
#include <string>

#include "platform/gpu/GlObjects.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/gpu/RenderFormats.h"

namespace {
std::map<std::uint64_t, RenderTarget*>& registry() {
    // Ordered by serial = creation order. Never destroyed: targets owned by other statics (the
    // pool) unregister at exit, whatever the order of static destruction.
    static auto* targets = new std::map<std::uint64_t, RenderTarget*>;
    return *targets;
}
std::uint64_t nextSerial = 1;
// Mirrors the framebuffer binding, which spares a query to GL each time it must be restored.
RenderTarget* activeTarget = nullptr;

}  // namespace

RenderTarget::RenderTarget(int width, int height, RenderTextureFormat format, std::string name)
    : w(width), h(height), fmt(format), targetName(std::move(name)), id(nextSerial++) {
    registry()[id] = this;
}

RenderTarget::~RenderTarget() {
    release();
    registry().erase(id);
    // Otherwise the next clear() or specify() would read the framebuffer name of a destroyed
    // target.
    if (activeTarget == this) activeTarget = nullptr;
}

int RenderTarget::channels() const {
    switch (fmt) {
        case RenderTextureFormat::RHalf: return 1;
        case RenderTextureFormat::RGHalf: return 2;
        case RenderTextureFormat::ARGBHalf: break;
    }
    return 4;
}

void RenderTarget::create() {
    if (created) return;
    // Checked before the GL switch, so a bad size throws in runs without a GPU as well.
    if (w <= 0 || h <= 0 || w > maxSide() || h > maxSide())
        throw std::runtime_error("render target of " + std::to_string(w) + "x" + std::to_string(h) +
                                 " pixels: each side must be 1 to " + std::to_string(maxSide()));
    if (GpuEnabled::get()) {
        glGenTextures(1, &tex);
        glGenFramebuffers(1, &fbo);
        GlObjects::created(2);
        // Set before specify() because release() returns early on a target that is not created,
        // and the failure path below relies on it to free both names.
        created = true;
        if (!specify()) {
            release();
            throw std::runtime_error(RenderFormats::of(fmt).usable ? "render target framebuffer incomplete"
                                                                    : "this GPU cannot draw into float textures");
        }
    }
    created = true;
}

// Leaves tex bound to GL_TEXTURE_2D, as applyWrap() needs, but restores the framebuffer. The new
// storage has no defined contents until something clears, fills or draws into it.
bool RenderTarget::specify() {
    const RenderFormats::Storage& storage = RenderFormats::of(fmt);
    if (!storage.usable) return false;
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, storage.internalFormat, w, h, 0, storage.format, storage.type, nullptr);
    GLint filter = storage.linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    applyWrap();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, activeTarget ? activeTarget->fbo : 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void RenderTarget::respecifyAll() {
    if (!GpuEnabled::get()) return;
    // release() and clear() leave the registry itself alone, so the iteration stays valid when a
    // target is given up midway.
    for (auto& [serial, target] : registry()) {
        if (!target->created || !target->tex) continue;
        // A target that no longer fits the context has no storage; its next use makes it anew.
        if (!target->specify()) {
            target->release();
            continue;
        }
        target->clear({0, 0, 0, 1});
    }
}

int RenderTarget::maxSide() {
    constexpr int withoutGpu = 16384;
    if (!GpuEnabled::get()) return withoutGpu;
    // One driver per process: asked once.
    static const int limit = [] {
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        return size > 0 ? static_cast<int>(size) : 2048;  // 2048: the least that ES 3.0 promises
    }();
    return limit;
}

// Clamping is llvmpipe's cheaper filtered read and never blends in the opposite edge; only fields
// advected across a "Connected" border need to wrap.
void RenderTarget::setRepeat(bool on) {
    if (on == repeat) return;
    repeat = on;
    // Before create() only the flag changes, and specify() applies it later. A live texture is
    // updated at once, with the caller's texture binding restored.
    if (created && tex) {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, tex);
        applyWrap();
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
}

void RenderTarget::applyWrap() const {
    GLint mode = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void RenderTarget::release() {
    if (!created) return;
    // With GL off both names are zero, so nothing is deleted or counted. The target stays
    // registered under its serial and can be created again.
    if (tex || fbo) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
        GlObjects::deleted(2);
    }
    tex = fbo = 0;
    created = false;
}

// Leaves the viewport at this target's size, so a caller drawing elsewhere afterwards must set its
// own.
void RenderTarget::clear(const Color& color) {
    if (!GpuEnabled::get() || !created) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, activeTarget ? activeTarget->fbo : 0);
}

void RenderTarget::upload(const std::vector<float>& rgba) {
    // The size is checked even when nothing will be uploaded: a 4x2 target needs exactly 32
    // floats.
    if (rgba.size() != static_cast<size_t>(w) * h * 4) throw std::invalid_argument("pixel count does not match the target");
    if (!GpuEnabled::get() || !created) return;
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL converts the RGBA floats to the storage's own channels and to half floats.
    const RenderFormats::Storage& storage = RenderFormats::of(fmt);
    if (storage.format == GL_RGBA) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_FLOAT, rgba.data());
        return;
    }
    // Keeps the first n channels of each pixel. With n = 2, pixel 1 moves from rgba[4] and rgba[5]
    // to packed[2] and packed[3]. A narrow format that fell back to four-channel storage took the
    // direct path above.
    int n = channels();
    std::vector<float> packed(static_cast<size_t>(w) * h * n);
    for (size_t i = 0, count = static_cast<size_t>(w) * h; i < count; ++i)
        for (int c = 0; c < n; ++c) packed[i * n + c] = rgba[i * 4 + c];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, storage.format, GL_FLOAT, packed.data());
}

std::vector<RenderTarget*> RenderTarget::all() {
    std::vector<RenderTarget*> targets;
    for (auto& [serial, target] : registry()) targets.push_back(target);
    return targets;
}

// Serials are not reused, so a kept serial is a handle that turns into null once its target is
// destroyed, where a pointer would dangle.
RenderTarget* RenderTarget::find(std::uint64_t serial) {
    auto it = registry().find(serial);
    return it == registry().end() ? nullptr : it->second;
}

RenderTarget* RenderTarget::active() { return activeTarget; }

void RenderTarget::setActive(RenderTarget* target) {
    // The pointer is stored even for a target without storage; framebuffer 0 is bound in that
    // case.
    activeTarget = target;
    if (GpuEnabled::get()) glBindFramebuffer(GL_FRAMEBUFFER, target && target->created ? target->fbo : 0);
}
