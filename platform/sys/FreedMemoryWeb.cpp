#include "platform/sys/FreedMemory.h"

// A page's heap only grows; the browser takes it back with the page.
void FreedMemory::returnToSystem() {}
