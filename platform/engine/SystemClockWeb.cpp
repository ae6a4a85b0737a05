// The browser calls each frame from requestAnimationFrame, which paces by itself; blocking the page's
// only thread would freeze it.
#include "platform/engine/Clock.h"

void SystemClock::sleepFor(double) {}
