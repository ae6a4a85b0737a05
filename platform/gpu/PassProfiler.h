// Per-pass GPU cost for benchmarks: while one is installed, Graphics finishes the GL queue before and
// after every pass and adds the wall time to the pass's entry (pass name and target size), so the
// figures are what each pass costs on its own. Installed by bench/frame_bench's profiling mode;
// nothing else pays for it. Main thread only.
#pragma once
#include <map>
#include <string>
#include <tuple>

class PassProfiler {
public:
    struct Key {
        std::string pass;
        int width = 0, height = 0;  // of the target drawn into, pixels
        bool operator<(const Key& other) const {
            return std::tie(pass, width, height) < std::tie(other.pass, other.width, other.height);
        }
    };
    struct Cost {
        long calls = 0;
        double milliseconds = 0;  // summed over the calls
    };

    std::map<Key, Cost> costs;

    void add(const std::string& pass, int width, int height, double milliseconds) {
        Cost& cost = costs[{pass, width, height}];
        ++cost.calls;
        cost.milliseconds += milliseconds;
    }
    void clear() { costs.clear(); }

    static void install(PassProfiler* profiler) { slot() = profiler; }  // null: no profiling
    static PassProfiler* installed() { return slot(); }

private:
    static PassProfiler*& slot() {
        static PassProfiler* value = nullptr;
        return value;
    }
};
