/*
 * Does nothing, since a desktop needs no on-screen keyboard to type.
 */
#include "platform/ui/ScreenKeyboard.h"

void ScreenKeyboard::want(bool) {}
