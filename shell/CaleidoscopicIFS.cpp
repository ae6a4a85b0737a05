/*
 * Draws a source image into a destination through a folding shader whose angle follows the host's
 * clock. Each call sets the inputs on the material again, then runs its first pass.
 */
#include "shell/CaleidoscopicIFS.h"

#include "platform/engine/Host.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"

namespace {
// Folds the plane around its centre into mirrored wedges, then a few times into itself (the
// iterated function system), and samples the source there.
const char* fractalSource = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _Segments;
uniform float _Angle;
void main() {
    vec2 p = vUv - 0.5;
    float wedge = 6.2831853 / max(_Segments, 1.0);
    for (int i = 0; i < 3; ++i) {
        float a = atan(p.y, p.x) + _Angle;
        float r = length(p);
        a = abs(mod(a, wedge) - 0.5 * wedge);
        p = vec2(cos(a), sin(a)) * r;
        p = abs(p) * 1.3 - vec2(0.12, 0.06);
    }
    fragColor = texture(_MainTex, fract(p + 0.5));
}
)";
}  // namespace

// Defined here, where Shader and Material are complete types; the header only declares them, and
// unique_ptr needs the full type to delete its object.
CaleidoscopicIFS::CaleidoscopicIFS() = default;
CaleidoscopicIFS::~CaleidoscopicIFS() = default;

Material& CaleidoscopicIFS::material() {
    if (fractal) return *fractal;
    // Built on first use and kept. A material assigned to `fractal` later still takes precedence.
    if (!ownMaterial) {
        ownShader = std::make_unique<Shader>(std::vector<std::pair<std::string, std::string>>{{"FRACTAL", fractalSource}});
        ownMaterial = std::make_unique<Material>(*ownShader);
    }
    return *ownMaterial;
}

void CaleidoscopicIFS::renderImage(const RenderTarget& source, RenderTarget& destination) {
    Material& m = material();
    double time = Host::exists() ? Host::current().time().time : 0;
    m.setTexture("_MainTex", &source);
    m.setFloat("_Segments", segments);
    // Turns become radians: at 0.2 turns per second, 5 seconds give one full turn, about 6.28.
    // Without a host the angle stays 0.
    m.setFloat("_Angle", static_cast<float>(time * twist * 6.2831853));
    Graphics::blit(m, 0, destination);
}
