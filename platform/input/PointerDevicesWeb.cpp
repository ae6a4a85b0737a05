#include "platform/input/PointerDevices.h"

#include <emscripten.h>

bool PointerDevices::hasMouse() {
    // A phone reports only a coarse pointer; a laptop's browser a fine one too.
    return EM_ASM_INT({ return typeof matchMedia === 'function' && matchMedia('(any-pointer: fine)').matches ? 1 : 0; }) != 0;
}
