/*
 * Shows one texture over a whole framebuffer with a single-pass shader built on first use. Each
 * draw works out the centred share of the picture that fits the frame's shape, passes it to the
 * shader and leaves the drawing to Graphics. Until a texture is set on the material, the plane
 * comes out black.
 */
#include "platform/gpu/DisplayPlane.h"

#include "platform/gpu/Graphics.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/Shader.h"

namespace {
// The half turn maps the window's bottom-left origin onto the picture's mirrored coordinates;
// "_Shown" is the centred part of the picture that fills the frame.
const char* planeSource = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec2 _Shown;
void main() {
    vec3 c = texture(_MainTex, vec2(1.0) - (0.5 + (vUv - 0.5) * _Shown)).rgb;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
}  // namespace

// Defined here because the unique_ptr members need the complete Shader and Material types to be
// destroyed.
DisplayPlane::DisplayPlane() = default;
DisplayPlane::~DisplayPlane() = default;

Material& DisplayPlane::material() {
    if (!mat) {
        // The shader comes first because the material keeps a pointer to it.
        shader = std::make_unique<Shader>(std::vector<std::pair<std::string, std::string>>{{"PLANE", planeSource}});
        mat = std::make_unique<Material>(*shader);
    }
    return *mat;
}

Vector4 DisplayPlane::shownPart(float pictureAspect, float frameAspect) {
    // Written as a negated test so that NaN, like 0, falls back to showing the whole picture.
    if (!(pictureAspect > 0) || !(frameAspect > 0)) return {1, 1, 0, 0};
    const float ratio = pictureAspect / frameAspect;
    // A 16:9 picture in a 4:3 frame gives a ratio of 1.33, so 0.75 of its width and all of its
    // height stay.
    return ratio > 1 ? Vector4{1 / ratio, 1, 0, 0} : Vector4{1, ratio, 0, 0};
}

void DisplayPlane::draw(int width, int height, unsigned framebuffer, float pictureAspect) {
    if (width <= 0 || height <= 0) return;
    material().setVector("_Shown", shownPart(pictureAspect, static_cast<float>(width) / height));
    Graphics::drawToFramebuffer(material(), 0, framebuffer, width, height);
}
