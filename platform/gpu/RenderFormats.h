// The GL storage behind each render-target format, chosen from what the context can really draw
// into and filter. Every GPU of ES 3.0 samples 16-bit floats with filtering, but drawing into them
// takes EXT_color_buffer_float or EXT_color_buffer_half_float, and some GPUs with the latter draw
// only into four channels. So each format tries, in order: its own 16-bit float storage, four
// 16-bit channels, its own 32-bit float storage, four 32-bit channels; the first that makes a
// complete framebuffer wins. 32-bit floats filter only with OES_texture_float_linear, else they are
// read nearest. Asked once per context by RenderTarget; GpuContext forgets it when the context is
// made anew. Main thread only.
#pragma once
#include <string>

#include "platform/gpu/RenderTarget.h"

class RenderFormats {
public:
    struct Storage {
        unsigned internalFormat = 0;  // GL_R16F, GL_RGBA16F, GL_RG32F, ...
        unsigned format = 0;          // GL_RED, GL_RG or GL_RGBA
        unsigned type = 0;            // GL_HALF_FLOAT or GL_FLOAT
        bool linear = true;           // filtered reads; else nearest
        bool usable = false;          // false: the context draws into no float format at all
    };

    // The storage for `format`; probes the context the first time.
    static const Storage& of(RenderTextureFormat format);
    // One line for the log: what each format uses and which extension made it drawable.
    static std::string describe();
    static void forget();  // the next of() probes again

    // Whether the context offers a GL extension of that name (the "GL_" prefix is optional).
    static bool hasExtension(const std::string& name);
};
