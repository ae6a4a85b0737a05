// A lock-free single-producer single-consumer ring of floats: the audio callback writes the mixed
// output into it and the encoder thread reads it out, so the callback never waits for a lock.
// Thread rules: push() from exactly one thread (the audio callback), pop() and available() from
// exactly one other (the encoder); capacity() from anywhere. What does not fit is dropped.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>

class SampleRing {
public:
    explicit SampleRing(std::size_t minimumCapacity);  // rounded up to a power of two (floats)

    std::size_t push(const float* values, std::size_t count);  // producer; returns how many were taken
    std::size_t pop(float* out, std::size_t count);            // consumer; returns how many were read
    std::size_t available() const;                             // consumer: floats ready to read
    std::size_t freeSpace() const;                             // producer: floats that fit now
    std::size_t capacity() const { return size; }

private:
    std::unique_ptr<float[]> buffer;
    std::size_t size;  // a power of two
    std::size_t mask;
    alignas(64) std::atomic<std::size_t> head{0};  // next write, advanced by the producer only
    alignas(64) std::atomic<std::size_t> tail{0};  // next read, advanced by the consumer only
};
