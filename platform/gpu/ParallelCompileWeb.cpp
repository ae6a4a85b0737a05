#include "platform/gpu/ParallelCompile.h"

#include <emscripten/html5_webgl.h>

// A WebGL extension works only once asked for; asking again is cheap and serves a restored context.
bool ParallelCompile::available() {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    return context && emscripten_webgl_enable_extension(context, "KHR_parallel_shader_compile");
}
