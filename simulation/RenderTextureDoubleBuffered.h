// The double buffer of one simulation field (velocity, pressure or dye): two equal render targets,
// one current (Get()) and one spare. A pass reads Get(), the caller Swap()s, and the pass writes
// the new Get(). Made by NavierStokesSim at every rebuild; owns both targets.
// Main thread only.
#pragma once
#include <memory>
#include <string>

#include "platform/gpu/RenderTarget.h"

class RenderTextureDoubleBuffered {
public:
    // Builds and clears A and B (named debugName + "A"/"B"); depth is always 0 here. Throws
    // CustomException "Try to create RenderTexture A with width: <w>height:<h><debugName>" (or B).
    RenderTextureDoubleBuffered(int width, int height, int depth, RenderTextureFormat format, const std::string& debugName);

    RenderTarget& Get() { return shouldReturnTextureA ? *A : *B; }
    void Swap() { shouldReturnTextureA = !shouldReturnTextureA; }
    int width() const { return A->width(); }   // of A, whichever is current
    int height() const { return A->height(); }
    void Dispose();  // frees the GPU storage of both; the pair is not used again

    // Fills a target with opaque black, leaving the active target as it was.
    static void clearRT(RenderTarget& target);

    bool shouldReturnTextureA = true;  // true: A is current
    std::unique_ptr<RenderTarget> A;
    std::unique_ptr<RenderTarget> B;

private:
    static std::unique_ptr<RenderTarget> make(int width, int height, RenderTextureFormat format,
                                              const std::string& debugName, const char* which);
};
