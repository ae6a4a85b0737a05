/*
 * Checks the sample ring first on one thread, with counts small enough to follow by hand, then
 * between a producer and a consumer that run without any lock of their own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/media/SampleRing.h"

TEST(SampleRing, WrapsAroundAndNeverOverfills) {
    SampleRing ring(8);
    float in[8] = {1, 2, 3, 4, 5, 6, 7, 8}, out[8] = {};
    EXPECT_EQ(ring.push(in, 6), 6u);
    EXPECT_EQ(ring.pop(out, 4), 4u);
    EXPECT_EQ(ring.freeSpace(), 6u);
    // 5 and 6 are still waiting, so six of the eight values fit and run past the end of the
    // storage.
    EXPECT_EQ(ring.push(in, 8), 6u);  // only what fits
    EXPECT_EQ(ring.available(), 8u);
    EXPECT_EQ(ring.pop(out, 8), 8u);
    const float expected[8] = {5, 6, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(ring.pop(out, 8), 0u);
}

// One producer and one consumer thread: every value arrives once, in order.
TEST(SampleRing, HandsOverEveryValueInOrderAcrossThreads) {
    SampleRing ring(1000);
    // Below 2^24, so each counter value is exact as a float.
    constexpr int total = 2'000'000;
    std::thread producer([&] {
        float chunk[97];
        for (int next = 0; next < total;) {
            int n = std::min(97, total - next);
            for (int i = 0; i < n; ++i) chunk[i] = float(next + i);
            // A full ring takes only part of a chunk, so the rest is offered again.
            int done = 0;
            while (done < n) done += static_cast<int>(ring.push(chunk + done, n - done));
            next += n;
        }
    });
    int expected = 0;
    bool inOrder = true;
    float out[61];
    while (expected < total) {
        size_t n = ring.pop(out, 61);
        for (size_t i = 0; i < n; ++i) inOrder &= out[i] == float(expected++);
    }
    producer.join();
    EXPECT_TRUE(inOrder);
}
