/*
 * Deactivates its own object at start, with no platform check here.
 */
#include "shell/hideAndroid.h"

#include "platform/engine/GameObject.h"

void hideAndroid::start() { gameObject().setActive(false); }
