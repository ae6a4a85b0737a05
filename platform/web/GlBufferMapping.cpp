// WebGL 2 cannot map buffers. The camera feed (recording, desktop-only for now) is the one caller;
// here mapping fails as a GL driver's would, so the feed skips the read-back instead of the page
// failing to link.
#include <GLES3/gl3.h>

extern "C" {
void* glMapBufferRange(GLenum, GLintptr, GLsizeiptr, GLbitfield) { return nullptr; }
GLboolean glUnmapBuffer(GLenum) { return GL_FALSE; }
}
