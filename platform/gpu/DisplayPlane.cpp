#include "platform/gpu/DisplayPlane.h"

#include "platform/gpu/Graphics.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/Shader.h"

namespace {
// The half turn maps the window's bottom-left origin onto the picture's mirrored coordinates.
const char* planeSource = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() {
    vec3 c = texture(_MainTex, vec2(1.0) - vUv).rgb;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
}  // namespace

DisplayPlane::DisplayPlane() = default;
DisplayPlane::~DisplayPlane() = default;

Material& DisplayPlane::material() {
    if (!mat) {
        shader = std::make_unique<Shader>(std::vector<std::pair<std::string, std::string>>{{"PLANE", planeSource}});
        mat = std::make_unique<Material>(*shader);
    }
    return *mat;
}

void DisplayPlane::draw(int width, int height, unsigned framebuffer) {
    if (width <= 0 || height <= 0) return;
    Graphics::drawToFramebuffer(material(), 0, framebuffer, width, height);
}
