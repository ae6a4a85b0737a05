// The page canvas's webglcontextlost and webglcontextrestored events. Preventing the default of the
// first tells the browser that the app will restore, so it gives the context back when it can.
// Before restore() runs, the page makes a fresh, empty WebGL object under every GL name the app
// still holds (Emscripten keeps one table per kind of object) and enables the extensions again, so
// the C++ side only has to fill them.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/gpu/GpuContext.h"
#include "platform/sys/Log.h"

namespace {
bool isLost = false;
bool pending = false;
bool keep = true;

EM_JS(void, vortelle_remake_gl_objects, (), {
    var gl = GLctx;
    if (!gl) return;
    function remake(table, make) {
        if (!table) return;
        for (var i = 0; i < table.length; ++i) {
            if (!table[i]) continue;
            var fresh = make();
            if (fresh) fresh.name = i;
            table[i] = fresh;
        }
    }
    remake(GL.textures, function() { return gl.createTexture(); });
    remake(GL.framebuffers, function() { return gl.createFramebuffer(); });
    remake(GL.renderbuffers, function() { return gl.createRenderbuffer(); });
    remake(GL.buffers, function() { return gl.createBuffer(); });
    remake(GL.vaos, function() { return gl.createVertexArray(); });
    // With what Emscripten's glCreateProgram gives each program for its uniform tables.
    remake(GL.programs, function() {
        var program = gl.createProgram();
        program.maxUniformLength = program.maxAttributeLength = program.maxUniformBlockNameLength = 0;
        program.uniformIdCounter = 1;
        return program;
    });
    // What Emscripten remembers of the lost context's bindings.
    gl.currentProgram = null;
    gl.currentArrayBufferBinding = gl.currentElementArrayBufferBinding = 0;
    gl.currentPixelPackBufferBinding = gl.currentPixelUnpackBufferBinding = 0;
    if (GL.currentContext) {
        GL.currentContext.initExtensionsDone = false;
        GL.initExtensions(GL.currentContext);
    }
});

EM_BOOL contextLost(int, const void*, void*) {
    isLost = true;
    pending = false;
    Log::write("The graphics context was lost; waiting for the browser to give it back");
    return EM_TRUE;  // prevents the default: the browser restores the context
}

EM_BOOL contextRestored(int, const void*, void*) {
    isLost = false;
    pending = true;
    return EM_TRUE;
}
}  // namespace

bool GpuContext::lost() { return isLost; }

bool GpuContext::restorePending() { return pending; }

void GpuContext::prepare() {
    // Only for a context that really came back: a live one keeps its objects.
    if (!pending) return;
    pending = false;
    vortelle_remake_gl_objects();
}

void GpuContext::watch() {
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, contextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, contextRestored);
}

bool GpuContext::keepsPictures() { return keep; }
void GpuContext::setKeepsPictures(bool on) { keep = on; }
