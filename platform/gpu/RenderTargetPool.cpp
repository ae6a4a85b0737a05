/*
 * Lends render targets from one static list and keeps them for reuse. getTemporary() marks a
 * matching free slot as held or adds a new one, and releaseTemporary() only clears that mark. GPU
 * storage is freed by the two collect methods and by clear().
 */
#include "platform/gpu/RenderTargetPool.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

std::vector<RenderTargetPool::Slot>& RenderTargetPool::slots() {
    static std::vector<Slot> pool;
    return pool;
}

RenderTarget& RenderTargetPool::getTemporary(int width, int height, RenderTextureFormat format) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("temporary target of " + std::to_string(width) + "x" + std::to_string(height));
    for (auto& slot : slots()) {
        auto& t = *slot.target;
        if (!slot.held && t.width() == width && t.height() == height && t.format() == format) {
            slot.held = true;
            slot.borrowedSinceCollect = true;
            return t;
        }
    }
    static std::uint64_t made = 0;  // names stay unique when collected slots leave gaps
    auto target = std::make_unique<RenderTarget>(width, height, format, "TempBuffer" + std::to_string(made++));
    // May throw, and runs before the slot is added, so a failed target never enters the pool.
    target->create();
    slots().push_back({std::move(target), true, true});
    // The slot owns its target through a pointer, so this reference survives later growth of the
    // vector.
    return *slots().back().target;
}

void RenderTargetPool::releaseTemporary(const RenderTarget* target) {
    for (auto& slot : slots())
        if (slot.target.get() == target) slot.held = false;
}

std::size_t RenderTargetPool::size() { return slots().size(); }

std::size_t RenderTargetPool::heldCount() {
    std::size_t count = 0;
    for (auto& slot : slots()) count += slot.held;
    return count;
}

bool RenderTargetPool::isHeld(const RenderTarget* target) {
    for (auto& slot : slots())
        if (slot.target.get() == target) return slot.held;
    return false;
}

void RenderTargetPool::clear() { slots().clear(); }

namespace {
template <class Pool, class Pred>
std::size_t eraseSlots(Pool& pool, Pred unused) {
    // Counted first, because remove_if leaves moved-from slots at the tail that can no longer be
    // tested.
    std::size_t freed = std::count_if(pool.begin(), pool.end(), unused);
    pool.erase(std::remove_if(pool.begin(), pool.end(), unused), pool.end());
    return freed;
}
}  // namespace

std::size_t RenderTargetPool::collectUnused() {
    auto& pool = slots();
    // A target borrowed and returned survives the next collection, which clears its mark, and goes
    // in the one after unless it was borrowed again.
    std::size_t freed = eraseSlots(pool, [](const Slot& slot) { return !slot.held && !slot.borrowedSinceCollect; });
    for (auto& slot : pool) slot.borrowedSinceCollect = false;
    return freed;
}

std::size_t RenderTargetPool::collectFree() {
    return eraseSlots(slots(), [](const Slot& slot) { return !slot.held; });
}
