// Whether platform/gpu talks to GL. Unit tests switch GL off: targets, textures and shaders then
// keep only their sizes and names, and draws go to the pass recorder (PassRecorder) instead.
// Main thread only.
#pragma once

class GpuEnabled {
public:
    static bool get() { return flag(); }
    static void set(bool enabled) { flag() = enabled; }

private:
    static bool& flag() {
        static bool value = true;
        return value;
    }
};
