/*
 * Builds, clears and frees the two targets behind a field. Both are filled before the constructor
 * ends, so the first pass reads black instead of undefined memory. If making B fails, A is freed
 * by its owning pointer and the caller gets only the exception.
 */
#include "simulation/RenderTextureDoubleBuffered.h"

#include "simulation/CustomException.h"

RenderTextureDoubleBuffered::RenderTextureDoubleBuffered(int width, int height, int depth, RenderTextureFormat format,
                                                         const std::string& debugName)
    : A(make(width, height, format, debugName, "A")), B(make(width, height, format, debugName, "B")) {}

std::unique_ptr<RenderTarget> RenderTextureDoubleBuffered::make(int width, int height, RenderTextureFormat format,
                                                                const std::string& debugName, const char* which) {
    try {
        auto target = std::make_unique<RenderTarget>(width, height, format, debugName + which);
        target->create();
        clearRT(*target);
        return target;
    } catch (...) {
        throw CustomException(std::string("Try to create RenderTexture ") + which + " with width: " + std::to_string(width) +
                              "height:" + std::to_string(height) + debugName);
    }
}

void RenderTextureDoubleBuffered::Dispose() {
    A->release();
    B->release();
}

void RenderTextureDoubleBuffered::clearRT(RenderTarget& target) {
    // Clearing works on the active target, so the one in use is remembered and put back; otherwise
    // later drawing could land in this target.
    RenderTarget* remembered = RenderTarget::active();
    RenderTarget::setActive(&target);
    target.clear(Color(0, 0, 0, 1));
    RenderTarget::setActive(remembered);
}
