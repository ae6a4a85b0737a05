// Passes with switches on llvmpipe: the parameters pick the compiled variant, and a sampler left
// unbound reads the empty texture without taking another sampler's texture with it.
#include <gtest/gtest.h>

#include "gpu/GpuTestContext.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"

namespace {
const char* source = R"(in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uFirst;
uniform sampler2D uSecond;
uniform sampler2D uThird;
#pragma switch(int addSecond)
#pragma switch(float addThird)
void main() {
    vec4 c = texture(uFirst, vUv);
    if (addSecond == 1) c += texture(uSecond, vUv);
    if (addThird > 0.5) c += texture(uThird, vUv);
    fragColor = c;
}
)";

struct Case {
    const char* what;
    bool setSecond, setThird;  // whether the parameter is set at all
    int second;
    float third;
    bool bindThird;
    float expected;  // red of the output: first 0.25, second 0.5, third 1 (0 when unbound)
};
}  // namespace

TEST(ShaderSwitch, ParametersPickTheVariantAndUnboundSamplersReadEmpty) {
    GpuTestContext::ensure();
    RenderTarget first(8, 8, RenderTextureFormat::ARGBHalf), second(8, 8, RenderTextureFormat::ARGBHalf),
        third(8, 8, RenderTextureFormat::ARGBHalf), out(8, 8, RenderTextureFormat::ARGBHalf);
    for (auto* t : {&first, &second, &third, &out}) t->create();
    first.clear(Color(0.25f, 0, 0, 1));
    second.clear(Color(0.5f, 0, 0, 1));
    third.clear(Color(1, 0, 0, 1));
    const Case cases[] = {
        {"switch parameters absent: both off", false, false, 0, 0, true, 0.25f},
        {"int on", true, false, 1, 0, true, 0.75f},
        {"float at 0.5 is off", true, true, 1, 0.5f, true, 0.75f},
        {"both on", true, true, 1, 1, true, 1.75f},
        // The first read of the empty texture made it; the other samplers must keep their textures.
        {"third on but unbound", true, true, 1, 1, false, 0.75f},
    };
    for (const Case& c : cases) {
        Shader shader(std::vector<std::pair<std::string, std::string>>{{"PASS", source}});  // fresh, as a rebuild makes
        ASSERT_EQ(shader.switches(0).size(), 2u);
        Material m(shader);
        m.setTexture("uFirst", &first);
        m.setTexture("uSecond", &second);
        if (c.bindThird) m.setTexture("uThird", &third);
        if (c.setSecond) m.setInt("addSecond", c.second);
        if (c.setThird) m.setFloat("addThird", c.third);
        Graphics::blit(m, 0, out);
        EXPECT_NEAR(Graphics::readPixels(out)[0], c.expected, 1e-3) << c.what;
    }
}
