// Pass variants compiled on first use and ahead of it on llvmpipe: preparing a material compiles
// the variants its parameters select, a frame that draws another compiles only that one, compiling ahead reaches every variant and leaves them drawing as a fresh
// compile does, and a pass that does not compile says so by name when it is used, without taking
// the other passes with it.
#include <gtest/gtest.h>

#include <string>

#include "gpu/GpuTestContext.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"

namespace {
const char* tinted = R"(in vec2 vUv;
out vec4 fragColor;
#pragma switch(int addRed)
#pragma switch(int addGreen)
void main() { fragColor = vec4(addRed == 1 ? 0.5 : 0.0, addGreen == 1 ? 0.25 : 0.0, 0.0, 1.0); }
)";
const char* broken = "out vec4 fragColor;\nvoid main() { fragColor = undefinedThing; }\n";

// Red plus ten times green of what the TINT pass draws with these switches.
float drawRedGreen(Material& m, RenderTarget& out, int red, int green) {
    m.setInt("addRed", red);
    m.setInt("addGreen", green);
    Graphics::blit(m, m.findPass("TINT"), out);
    auto pixels = Graphics::readPixels(out);
    return pixels[0] + pixels[1] * 10;
}
}  // namespace

TEST(ShaderCompile, VariantsCompileWhenFirstDrawnOrAheadAndDrawAlike) {
    GpuTestContext::ensure();
    RenderTarget out(4, 4, RenderTextureFormat::ARGBHalf);
    out.create();
    const int before = Shader::pendingCount();
    Shader shader(std::vector<std::pair<std::string, std::string>>{{"TINT", tinted}});
    Material m(shader);
    EXPECT_EQ(Shader::pendingCount(), before + 4);
    m.setInt("addRed", 1);
    m.prepare();
    EXPECT_EQ(Shader::pendingCount(), before + 3) << "only the selected variant compiled";
    EXPECT_NEAR(drawRedGreen(m, out, 1, 0), 0.5f, 1e-3);
    EXPECT_EQ(Shader::pendingCount(), before + 3);
    EXPECT_NEAR(drawRedGreen(m, out, 0, 0), 0.0f, 1e-3);
    EXPECT_EQ(Shader::pendingCount(), before + 2) << "a variant first drawn compiles then";

    int started = 0;
    for (int frame = 0; frame < 10 && Shader::pendingCount() > 0; ++frame) started += Shader::compileAhead(1);
    EXPECT_EQ(Shader::pendingCount(), 0);
    EXPECT_GE(started, 2);
    const float expected[2][2] = {{0.0f, 2.5f}, {0.5f, 3.0f}};
    for (int red = 0; red < 2; ++red)
        for (int green = 0; green < 2; ++green)
            EXPECT_NEAR(drawRedGreen(m, out, red, green), expected[red][green], 1e-3) << red << green;
}

TEST(ShaderCompile, APassThatDoesNotCompileFailsByNameWhenUsedAndTheOthersDraw) {
    GpuTestContext::ensure();
    RenderTarget out(4, 4, RenderTextureFormat::ARGBHalf);
    out.create();
    Shader shader(std::vector<std::pair<std::string, std::string>>{{"BROKEN", broken}, {"TINT", tinted}});
    Shader::compileAhead(100);  // compiling ahead keeps the failure for the first use
    Material m(shader);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Graphics::blit(m, shader.findPass("BROKEN"), out);
            ADD_FAILURE() << "a broken pass drew";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("shader pass BROKEN does not compile"), std::string::npos) << error.what();
        }
    }
    EXPECT_NEAR(drawRedGreen(m, out, 0, 1), 2.5f, 1e-3);
}

TEST(ShaderCompile, SwitchPragmasAreFoundWithTheirTypesInOrder) {
    struct Case {
        const char* source;
        const char* expected;  // "name:int name:float ..."
    };
    const Case cases[] = {
        {"#pragma switch(int a)\n#pragma switch(float b)\n", "a:int b:float"},
        {"#pragma   switch ( \n int  _Bloom \t)", "_Bloom:int"},
        {"#pragma switch(float x1) #pragma switch(int y)", "x1:float y:int"},
        {"#pragmaswitch(int a)\n#pragma switch(inta)\n#pragma switch(int )\n#pragma switch(double d)\n", ""},
        {"#pragma switch(int a\n#pragma switch(int b)", "b:int"},
        {"#pragma optimize(on)\n#pragma switch(int last)", "last:int"},
        {"#pragma switch(int", ""},
    };
    GpuEnabled::set(false);  // only the source is read
    for (const Case& c : cases) {
        Shader shader(std::vector<std::pair<std::string, std::string>>{{"P", c.source}});
        std::string got;
        for (const auto& s : shader.switches(0)) got += (got.empty() ? "" : " ") + s.name + (s.isInt ? ":int" : ":float");
        EXPECT_EQ(got, c.expected) << c.source;
    }
    GpuEnabled::set(true);
}
