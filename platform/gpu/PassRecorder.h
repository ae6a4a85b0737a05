// Records the passes that Graphics::blit is asked to draw while GL is off: which pass, into which
// target, with a copy of every material parameter at that moment. Unit tests install one to check
// the order of a frame step and what each pass was given. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/gpu/Material.h"

class RenderTarget;

class PassRecorder {
public:
    struct Entry {
        std::string pass;               // the pass name
        const RenderTarget* target;     // where it drew (may be freed later: compare, do not use)
        std::string targetName;
        int width = 0, height = 0;      // of the target
        Material::Parameters parameters;
    };

    std::vector<Entry> entries;

    std::vector<std::string> passNames() const {
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(entry.pass);
        return names;
    }
    void clear() { entries.clear(); }
};
