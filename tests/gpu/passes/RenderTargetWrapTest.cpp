// A filtered read past a target's edge: it takes the edge texel unless the target repeats, and the
// mode can change after the storage exists.
#include <gtest/gtest.h>

#include "gpu/GpuTestContext.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"

namespace {
// Reads the centre of the texel just left of the source's first column: the last one when wrapped.
const char* source = R"(in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
void main() { fragColor = texture(uSource, vec2(-0.5 / float(textureSize(uSource, 0).x), 0.5)); }
)";
}  // namespace

TEST(RenderTargetWrap, EdgesClampUnlessTheTargetRepeats) {
    GpuTestContext::ensure();
    RenderTarget field(4, 1, RenderTextureFormat::ARGBHalf), out(1, 1, RenderTextureFormat::ARGBHalf);
    field.create();
    out.create();
    // Red 0 in the first column, 1 in the last.
    std::vector<float> rgba(4 * 4, 0.0f);
    for (int x = 0; x < 4; ++x) rgba[x * 4] = x == 3 ? 1.0f : 0.0f, rgba[x * 4 + 3] = 1.0f;
    field.upload(rgba);
    Shader shader(std::vector<std::pair<std::string, std::string>>{{"PASS", source}});
    Material m(shader);
    m.setTexture("uSource", &field);
    struct Case {
        bool repeat;
        float red;  // clamped: the first column; wrapped: the last
    };
    EXPECT_FALSE(field.repeats());
    for (Case c : {Case{false, 0.0f}, Case{true, 1.0f}, Case{false, 0.0f}}) {
        field.setRepeat(c.repeat);
        Graphics::blit(m, 0, out);
        EXPECT_NEAR(Graphics::readPixels(out)[0], c.red, 0.01f) << "repeat " << c.repeat;
    }
}
