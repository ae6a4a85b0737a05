// A ManualHost whose scene holds an interface root ("Canvas", one pixel per unit), and a maker of
// laid-out objects under it: the start of tests of the interface tree and of what touches it.
#pragma once
#include <optional>
#include <string>

#include "platform/sys/Vector2.h"
#include "support/ManualHost.h"

class CanvasHost : public ManualHost {
public:
    explicit CanvasHost(const std::string& sceneName = "Main", std::optional<double> frameDelta = 0.05);

    // An object with a RectTransform at `position` (units, from its parent's top left) of `size`,
    // under `parent` (none: the canvas).
    GameObject& make(const std::string& name, GameObject* parent, Vector2 position, Vector2 size);

    GameObject& canvas;
};
