/*
 * Creates the root object in the base's scene and lays out each made object beneath it.
 */
#include "support/CanvasHost.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

// The base is constructed first, so `scene` already exists when the canvas is created in it.
CanvasHost::CanvasHost(const std::string& sceneName, std::optional<double> frameDelta)
    : ManualHost(sceneName, frameDelta), canvas(scene.createObject("Canvas")) {
    canvas.addComponent<Canvas>().scaleFactor = 1;
}

GameObject& CanvasHost::make(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    GameObject& o = scene.createObject(name, parent ? parent : &canvas);
    auto& t = o.addComponent<RectTransform>();
    t.position = position;
    t.size = size;
    return o;
}
