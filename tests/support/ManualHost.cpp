/*
 * Binds the scene to a host declared, so built, before it, and steps frames.
 */
#include "support/ManualHost.h"

ManualHost::ManualHost(const std::string& sceneName, std::optional<double> frameDelta) : scene(host.addScene(sceneName)) {
    host.setFixedFrameDelta(frameDelta);
}

void ManualHost::frames(int n) {
    for (int i = 0; i < n; ++i) host.runFrame();
}
