/*
 * Blocks the calling thread for the given time; zero or negative returns at once.
 */
#include <thread>

#include "platform/engine/Clock.h"

void SystemClock::sleepFor(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
