// The display plane: the component on the scene object "Plane" that shows a texture full screen.
// Its own material's "_MainTex" is set by the simulation's fixed step; the host's render callback
// calls draw() each frame. Orientation: the window pixel (x, y), counted from the bottom left as
// the touch facility reports fingers, shows texture coordinate (1 − x / W, 1 − y / H).
// Owns its one-pass shader and material. Main thread only.
#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/sys/Vector4.h"

class Material;
class Shader;

class DisplayPlane : public Component {
public:
    DisplayPlane();
    ~DisplayPlane() override;

    Material& material();  // made on first use (needs the GL context when GL is on)
    // Draws "_MainTex" over the whole framebuffer (0: the window's) of this size in pixels. With a
    // `pictureAspect` (width / height of the picture the texture holds, as the window shows it)
    // that differs from the framebuffer's, the picture fills it with its proportions kept and the
    // overflow cut off, centred, as a camera app crops; 0 stretches it over the framebuffer.
    void draw(int width, int height, unsigned framebuffer = 0, float pictureAspect = 0);

    // The part of a picture of `pictureAspect` that fills a frame of `frameAspect`: the share of
    // its width and of its height that stays (one of them 1).
    static Vector4 shownPart(float pictureAspect, float frameAspect);

private:
    std::unique_ptr<Shader> shader;
    std::unique_ptr<Material> mat;
};
