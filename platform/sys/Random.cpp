/*
 * Draws every number from one shared engine, so for a given seed the order of calls decides what
 * each caller gets.
 */
#include "platform/sys/Random.h"

#include <random>

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 generator(0x5eed);
    return generator;
}
}  // namespace

void Random::seed(std::uint64_t seed) { engine().seed(seed); }

float Random::value() {
    // 24 random bits give every float step in [0, 1] with both ends reachable.
    return static_cast<float>(engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both of its ends, so max - 1 keeps max itself out: range(0, 3)
    // gives 0, 1 or 2.
    std::uniform_int_distribution<long long> pick(min, static_cast<long long>(max) - 1);
    return static_cast<int>(pick(engine()));
}
