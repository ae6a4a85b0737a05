/*
 * Reports no steps and ignores any request to lower the ratio.
 */
#include "platform/gpu/PixelRatio.h"

int PixelRatio::steps() { return 0; }

void PixelRatio::lower(int) {}
