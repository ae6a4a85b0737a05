/*
 * Desktop builds answer with a constant; no device is queried.
 */
#include "platform/input/PointerDevices.h"

bool PointerDevices::hasMouse() { return true; }
