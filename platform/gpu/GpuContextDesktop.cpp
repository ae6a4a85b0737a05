/*
 * Fixed answers and empty hooks for a context that stays; only the picture-keeping flag can
 * change.
 */
#include "platform/gpu/GpuContext.h"

namespace {
bool keep = false;
}

bool GpuContext::lost() { return false; }
bool GpuContext::restorePending() { return false; }
void GpuContext::watch() {}
void GpuContext::prepare() {}
bool GpuContext::keepsPictures() { return keep; }
void GpuContext::setKeepsPictures(bool on) { keep = on; }
