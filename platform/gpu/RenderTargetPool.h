// The pool of temporary render targets: borrow one by size and format, return it, and the same
// target is lent again next time, so a steady frame makes no GPU objects. Pool targets are named
// "TempBuffer" followed by a number; the simulation's sweep finds them by that prefix and returns
// whatever is still held, then collects the garbage: targets nobody borrowed since the previous
// collection are freed, so sizes of an earlier window do not pile up. Owns every pooled target.
// Main thread only.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gpu/RenderTarget.h"

class RenderTargetPool {
public:
    // A free pooled target of exactly this size and format, made when there is none. Throws
    // std::runtime_error when the size is not positive.
    static RenderTarget& getTemporary(int width, int height, RenderTextureFormat format);
    // Returns a borrowed target; anything else (not pooled, already free) is ignored.
    static void releaseTemporary(const RenderTarget* target);

    static std::size_t size();       // targets in the pool, free or lent
    static std::size_t heldCount();  // lent and not yet returned
    static bool isHeld(const RenderTarget* target);
    static void clear();             // frees every pooled target (lent ones too: before GL goes)
    // Frees the free targets not borrowed since the last call; returns how many it freed.
    static std::size_t collectUnused();
    // Frees every target not lent right now; returns how many. After a rebuild for a new window
    // size the pool's targets are of the old sizes, and waiting for two sweeps lets a window being
    // dragged pile up every size it passed through.
    static std::size_t collectFree();

private:
    struct Slot {
        std::unique_ptr<RenderTarget> target;
        bool held = false;
        bool borrowedSinceCollect = true;
    };
    static std::vector<Slot>& slots();
};
