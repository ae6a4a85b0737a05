/*
 * Searches the current context's extension list for GL_KHR_parallel_shader_compile by exact name,
 * afresh on every call, so a context must be current.
 */
#include "platform/gpu/ParallelCompile.h"

#include <GLES3/gl3.h>

#include <cstring>

bool ParallelCompile::available() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name && std::strcmp(name, "GL_KHR_parallel_shader_compile") == 0) return true;
    }
    return false;
}
