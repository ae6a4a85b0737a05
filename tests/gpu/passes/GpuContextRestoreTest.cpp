// Restoring the GL objects after a context came back, on a live Mesa context: every target is
// black again (the fluid starts afresh), programs draw as before with their switches, pictures
// sample as before, and nothing new was allocated (every object keeps its own name). The web page
// test loses a real WebGL context; this one checks what the C++ side remakes.
#include <gtest/gtest.h>

#include "gpu/GpuTestContext.h"
#include "platform/gpu/GlObjects.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Graphics.h"
#include "platform/gpu/Material.h"
#include "platform/gpu/RenderFormats.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"
#include "platform/gpu/Texture.h"

namespace {
const char* source = R"(in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uPicture;
uniform sampler2D uField;
uniform float gain;
#pragma switch(int withField)
void main() {
    vec4 c = texture(uPicture, vUv) * gain;
    if (withField == 1) c += texture(uField, vUv);
    fragColor = c;
}
)";

float redAt(const RenderTarget& target) { return Graphics::readPixels(target).at(0); }
}  // namespace

TEST(GpuContextRestore, ObjectsWorkAgainUnderTheirNamesAndTargetsStartBlack) {
    GpuTestContext::ensure();
    GpuContext::setKeepsPictures(true);
    auto picture = Texture::fromPixels(2, 2, std::vector<std::uint8_t>(16, 128));
    RenderTarget field(8, 8, RenderTextureFormat::RGHalf), out(8, 8, RenderTextureFormat::ARGBHalf);
    field.create();
    out.create();
    field.clear(Color(0.25f, 0, 0, 1));
    Shader shader(std::vector<std::pair<std::string, std::string>>{{"PASS", source}});
    Material m(shader);
    m.setTexture("uPicture", picture.get());
    m.setTexture("uField", &field);
    m.setFloat("gain", 2);
    m.setInt("withField", 1);
    Graphics::blit(m, 0, out);
    ASSERT_NEAR(redAt(out), 2 * 128 / 255.0f + 0.25f, 0.01f);

    unsigned fieldName = field.texture(), program = shader.program(0, 1), pictureName = picture->texture();
    std::size_t live = GlObjects::liveCount();
    int listened = 0;
    int id = GpuContext::addListener([&] { ++listened; });
    GpuContext::restore();
    GpuContext::removeListener(id);
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(field.texture(), fieldName);
    EXPECT_EQ(shader.program(0, 1), program);
    EXPECT_EQ(picture->texture(), pictureName);

    EXPECT_NEAR(redAt(field), 0, 1e-6) << "the field starts afresh";
    EXPECT_NEAR(Graphics::readPixels(field).at(3), 1, 1e-6) << "opaque black";
    Graphics::blit(m, 0, out);
    EXPECT_NEAR(redAt(out), 2 * 128 / 255.0f, 0.01f) << "the relinked program and the picture draw as before";
    EXPECT_EQ(GlObjects::liveCount(), live) << "nothing made twice (the shared objects are made again on use)";
    m.setInt("withField", 0);
    field.clear(Color(1, 0, 0, 1));
    Graphics::blit(m, 0, out);
    EXPECT_NEAR(redAt(out), 2 * 128 / 255.0f, 0.01f) << "the switch still picks its variant";
    GpuContext::setKeepsPictures(false);
}

// On Mesa every format draws into its own 16-bit storage, filtered.
TEST(GpuContextRestore, FormatsAreTheirOwnHalfFloatsWhereTheyDraw) {
    GpuTestContext::ensure();
    RenderFormats::forget();
    EXPECT_EQ(RenderFormats::of(RenderTextureFormat::RHalf).internalFormat, static_cast<unsigned>(GL_R16F));
    EXPECT_EQ(RenderFormats::of(RenderTextureFormat::RGHalf).internalFormat, static_cast<unsigned>(GL_RG16F));
    EXPECT_EQ(RenderFormats::of(RenderTextureFormat::ARGBHalf).internalFormat, static_cast<unsigned>(GL_RGBA16F));
    EXPECT_TRUE(RenderFormats::of(RenderTextureFormat::RGHalf).linear);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
