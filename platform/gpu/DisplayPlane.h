// The display plane: the component on the scene object "Plane" that shows a texture full screen.
// Its own material's "_MainTex" is set by the simulation's fixed step; the host's render callback
// calls draw() each frame. Orientation: the window pixel (x, y), counted from the bottom left as
// the touch facility reports fingers, shows texture coordinate (1 − x / W, 1 − y / H).
// Owns its one-pass shader and material. Main thread only.
#pragma once
#include <memory>

#include "platform/engine/Component.h"

class Material;
class Shader;

class DisplayPlane : public Component {
public:
    DisplayPlane();
    ~DisplayPlane() override;

    Material& material();  // made on first use (needs the GL context when GL is on)
    // Draws "_MainTex" over the whole framebuffer (0: the window's) of this size in pixels.
    void draw(int width, int height, unsigned framebuffer = 0);

private:
    std::unique_ptr<Shader> shader;
    std::unique_ptr<Material> mat;
};
