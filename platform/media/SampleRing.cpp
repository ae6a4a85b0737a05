/*
 * Head and tail are running totals that are masked into positions only at the array, so head minus
 * tail is the fill level and full (size) differs from empty (0). push() publishes floats by the
 * release store of head that pop() acquires; pop() gives room back the same way through tail.
 */
#include "platform/media/SampleRing.h"

#include <algorithm>
#include <bit>

// A request for 5 gives size 8 and mask 7; masking equals a modulo only for powers of two.
SampleRing::SampleRing(std::size_t minimumCapacity)
    : size(std::bit_ceil(std::max<std::size_t>(minimumCapacity, 2))), mask(size - 1) {
    buffer = std::make_unique<float[]>(size);
}

std::size_t SampleRing::push(const float* values, std::size_t count) {
    const std::size_t write = head.load(std::memory_order_relaxed);
    const std::size_t read = tail.load(std::memory_order_acquire);
    count = std::min(count, size - (write - read));
    // With size 8, write 14 and count 5, two floats go to positions 6 and 7 and three to the
    // front.
    const std::size_t first = std::min(count, size - (write & mask));
    std::copy_n(values, first, &buffer[write & mask]);
    std::copy_n(values + first, count - first, &buffer[0]);
    head.store(write + count, std::memory_order_release);
    return count;
}

std::size_t SampleRing::pop(float* out, std::size_t count) {
    const std::size_t read = tail.load(std::memory_order_relaxed);
    const std::size_t write = head.load(std::memory_order_acquire);
    count = std::min(count, write - read);
    const std::size_t first = std::min(count, size - (read & mask));
    std::copy_n(&buffer[read & mask], first, out);
    std::copy_n(&buffer[0], count - first, out + first);
    tail.store(read + count, std::memory_order_release);
    return count;
}

std::size_t SampleRing::available() const {
    return head.load(std::memory_order_acquire) - tail.load(std::memory_order_relaxed);
}

std::size_t SampleRing::freeSpace() const {
    return size - (head.load(std::memory_order_relaxed) - tail.load(std::memory_order_acquire));
}
