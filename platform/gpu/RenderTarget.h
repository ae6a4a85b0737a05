// A render target: a 16-bit float texture with its framebuffer and no depth buffer, which a
// full-screen pass draws into and later passes sample by parameter name. Where the GPU cannot draw
// into a format's own storage, RenderFormats picks a wider one that holds the same channels. Made by the simulation's
// double buffers, by RenderTargetPool for temporary targets, and by tests. Owns its GL texture and
// framebuffer; every live target is listed (all()) so the pool's sweep can find stragglers.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/Color.h"

enum class RenderTextureFormat { RHalf, RGHalf, ARGBHalf };  // one, two or four 16-bit float channels

class RenderTarget {
public:
    RenderTarget(int width, int height, RenderTextureFormat format, std::string name = "");
    ~RenderTarget();  // frees the GPU storage
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the GPU storage; throws std::runtime_error when a side is not positive or beyond
    // maxSide(), or when GL refuses.
    void create();
    // The longest side the GPU takes (GL_MAX_TEXTURE_SIZE; 16384 with GL off).
    static int maxSide();
    void release();  // frees the GPU storage; create() may make it again
    bool isCreated() const { return created; }

    int width() const { return w; }    // pixels
    int height() const { return h; }   // pixels
    RenderTextureFormat format() const { return fmt; }
    int channels() const;
    const std::string& name() const { return targetName; }
    void setName(std::string name) { targetName = std::move(name); }
    std::uint64_t serial() const { return id; }  // unique for the life of the process

    unsigned texture() const { return tex; }  // GL names; 0 while not created or with GL off
    unsigned framebuffer() const { return fbo; }

    // Filtered reads outside [0, 1] wrap (repeat) or take the edge texel (the default).
    void setRepeat(bool on);
    bool repeats() const { return repeat; }

    void clear(const Color& color);  // fills the whole target
    // Writes RGBA floats, rows bottom first (GL's order); `rgba` holds width × height × 4 values.
    void upload(const std::vector<float>& rgba);

    // Every live target, in creation order (the sweep walks it), and lookup by serial.
    static std::vector<RenderTarget*> all();
    static RenderTarget* find(std::uint64_t serial);
    // The target that draws currently go to; null is the screen (the default framebuffer).
    static RenderTarget* active();
    static void setActive(RenderTarget* target);
    // After the GL context was made anew (GpuContext): gives every created target its storage
    // again under its own GL names, cleared to opaque black.
    static void respecifyAll();

private:
    int w, h;
    RenderTextureFormat fmt;
    std::string targetName;
    std::uint64_t id;
    unsigned tex = 0, fbo = 0;
    bool created = false;
    bool repeat = false;

    void applyWrap() const;  // on the bound texture
    bool specify();          // storage, filtering and attachment of tex and fbo; false: incomplete
};
