// Debian's stb_image compiled into the picture fuzzer, so the decoder itself carries the coverage
// and sanitizer instrumentation; its definitions take the place of the shared libstb's.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
