// A kaleidoscopic fractal image effect: copies a rendered image to its output through one
// full-screen pass of the `fractal` material, folding the picture into mirrored, rotating
// segments. It owns the material (and its one-pass program) when the scene gives it none.
// Main thread only; needs the GL context.
#pragma once
#include <memory>

#include "platform/engine/Component.h"

class Material;
class RenderTarget;
class Shader;

class CaleidoscopicIFS : public Component {
public:
    CaleidoscopicIFS();
    ~CaleidoscopicIFS() override;

    Material* fractal = nullptr;  // the effect's material; its "_MainTex" is the source image
    float segments = 6;           // mirrored segments of the fold
    float twist = 0.2f;           // turns per second

    // The image effect: source to destination through the fractal pass.
    void renderImage(const RenderTarget& source, RenderTarget& destination);

private:
    Material& material();
    std::unique_ptr<Shader> ownShader;
    std::unique_ptr<Material> ownMaterial;
};
