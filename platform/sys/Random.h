// Seedable random numbers for the whole app (main thread). The host seeds it from --seed, so a
// scripted run with the same seed repeats exactly.
#pragma once
#include <cstdint>

class Random {
public:
    static void seed(std::uint64_t seed);
    static float value();                 // uniform in [0, 1]
    static float range(float min, float max);  // uniform in [min, max]
    static int range(int min, int max);   // uniform in [min, max) ; min when max <= min
};
