// Counts the GL objects that platform/gpu creates and deletes (textures, framebuffers, programs,
// vertex arrays), so tests and benchmarks can check that a steady frame allocates nothing.
// Main thread only, like every GL call.
#pragma once
#include <cstddef>

class GlObjects {
public:
    static void created(std::size_t count = 1) { live() += count; }
    static void deleted(std::size_t count = 1) { live() -= count; }
    static std::size_t liveCount() { return live(); }

private:
    static std::size_t& live() {
        static std::size_t value = 0;
        return value;
    }
};
