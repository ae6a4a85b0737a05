// Full-screen draws and read-back: blit runs one pass of a Material as a single triangle over the
// whole of a target; drawToFramebuffer does the same into a framebuffer (the window's is 0). With a
// PassRecorder installed (GL off), blit records instead of drawing; with a PassProfiler installed, it
// finishes and times every pass (benchmarks only). Owns the shared vertex array and
// the empty texture that unbound samplers read. Main thread only.
#pragma once
#include <vector>

class Material;
class PassRecorder;
class RenderTarget;

class Graphics {
public:
    static void blit(const Material& material, int pass, RenderTarget& destination);
    static void drawToFramebuffer(const Material& material, int pass, unsigned framebuffer, int width, int height);
    // RGBA floats of the whole target, rows bottom first (GL's order); channels a target lacks read 0
    // (and alpha 1). Empty with GL off.
    static std::vector<float> readPixels(const RenderTarget& target);
    static void finish();

    static void setRecorder(PassRecorder* recorder);  // null: draw for real
    static PassRecorder* recorder();

    static unsigned emptyTexture();  // 1 × 1 transparent black
    static void releaseShared();     // frees the shared objects (before the context goes)

private:
    static void draw(const Material& material, int pass, unsigned framebuffer, int width, int height, unsigned destinationTexture);
};
