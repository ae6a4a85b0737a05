/*
 * Trims the glibc heap; the 0 keeps no extra padding at its top.
 */
#include "platform/sys/FreedMemory.h"

#include <malloc.h>

void FreedMemory::returnToSystem() { malloc_trim(0); }
