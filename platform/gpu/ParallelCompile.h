// Whether the GL context compiles and links programs on threads of its own
// (KHR_parallel_shader_compile): then a program's completion can be asked without waiting for it.
// Asked by Shader before it checks programs it compiles ahead of their use. Main thread only.
#pragma once

class ParallelCompile {
public:
    // Turns the extension on where the context needs that (WebGL), and tells whether it is there.
    static bool available();
    static constexpr unsigned completionStatus = 0x91B1;  // GL_COMPLETION_STATUS_KHR
};
