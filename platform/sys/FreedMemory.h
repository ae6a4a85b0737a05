// Hands memory that the process has freed back to the system. The C library keeps freed heap
// memory for reuse, and after the GPU driver frees a window's worth of textures (a software
// renderer keeps them in main memory) that can be hundreds of megabytes that the process still
// holds. Called after rebuilds and the render-target sweep; cheap when nothing is free. Main
// thread or any thread.
#pragma once

class FreedMemory {
public:
    static void returnToSystem();
};
