/*
 * Drops the notification without reading the name, so even null has no effect.
 */
#include "platform/sys/PageHooks.h"

void PageHooks::notify(const char*) {}
