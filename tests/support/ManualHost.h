// A host on a clock only the test moves, with one scene to build in: the start of most component
// tests. Use it as a fixture's base or as a member; frames(n) runs n frames of the fixed frame delta.
#pragma once
#include <optional>
#include <string>

#include "platform/engine/Host.h"
#include "platform/engine/ManualClock.h"

class ManualHost {
public:
    // `frameDelta`: engine seconds a frame (none: the host paces by the clock, which the test advances).
    explicit ManualHost(const std::string& sceneName = "Main", std::optional<double> frameDelta = 0.05);

    void frames(int n);  // runs n frames

    ManualClock clock;  // moves only by advance() and the host's pacing sleep
    Host host{clock};
    Scene& scene;       // the one scene, not yet active
};
