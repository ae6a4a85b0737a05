/*
 * Turns named parameters into GL state for one pass. variant() reads the switch parameters to
 * select a compiled program, and apply() then walks that program's uniforms, looking each up by
 * name in the same map. Textures are stored as serials and become GL names only at that moment, so
 * the getters and variant() make no GL calls.
 */
#include "platform/gpu/Material.h"

#include <GLES3/gl3.h>

#include "platform/gpu/Graphics.h"
#include "platform/gpu/RenderTarget.h"
#include "platform/gpu/Shader.h"
#include "platform/gpu/Texture.h"

namespace {
template <class T>
T valueOr(const Material::Parameters& params, const std::string& name, T fallback) {
    auto it = params.find(name);
    if (it == params.end()) return fallback;
    // The stored kind must match exactly: getFloat() after setInt(name, 3) gives 0, not 3.
    if (auto* value = std::get_if<T>(&it->second)) return *value;
    return fallback;
}

// Gives 0 for an unbound reference or a serial no longer found; apply() then puts the empty
// texture in its place.
unsigned glTexture(const Material::TextureRef& ref) {
    if (ref.kind == Material::TextureRef::Kind::Target)
        if (auto* target = RenderTarget::find(ref.serial)) return target->texture();
    if (ref.kind == Material::TextureRef::Kind::Image)
        if (auto* texture = Texture::find(ref.serial)) return texture->texture();
    return 0;
}

// Widens any number to four components, so a float 0.7 becomes (0.7, 0, 0, 0); a texture reference
// gives zeros.
Vector4 asVector(const Material::Value& value) {
    if (auto* v = std::get_if<Vector4>(&value)) return *v;
    if (auto* c = std::get_if<Color>(&value)) return {c->r, c->g, c->b, c->a};
    if (auto* f = std::get_if<float>(&value)) return {*f, 0, 0, 0};
    if (auto* i = std::get_if<int>(&value)) return {static_cast<float>(*i), 0, 0, 0};
    return {};
}

void upload(const Shader::Uniform& uniform, const Material::Value& value) {
    Vector4 v = asVector(value);
    // The type the shader declares picks the call, not the stored kind: setInt(name, 3) reaches a
    // float uniform as 3.0, and a float 2.9 reaches an int uniform as 2.
    switch (uniform.type) {
        case GL_FLOAT: glUniform1f(uniform.location, v.x); break;
        case GL_FLOAT_VEC2: glUniform2f(uniform.location, v.x, v.y); break;
        case GL_FLOAT_VEC3: glUniform3f(uniform.location, v.x, v.y, v.z); break;
        case GL_FLOAT_VEC4: glUniform4f(uniform.location, v.x, v.y, v.z, v.w); break;
        case GL_INT:
        case GL_BOOL: glUniform1i(uniform.location, static_cast<int>(v.x)); break;
        default: break;
    }
}
}  // namespace

void Material::setTexture(const std::string& name, const RenderTarget* target) {
    params[name] = target ? TextureRef{TextureRef::Kind::Target, target->serial()} : TextureRef{};
}

void Material::setTexture(const std::string& name, const Texture* texture) {
    params[name] = texture ? TextureRef{TextureRef::Kind::Image, texture->serial()} : TextureRef{};
}

float Material::getFloat(const std::string& name) const { return valueOr(params, name, 0.0f); }
int Material::getInt(const std::string& name) const { return valueOr(params, name, 0); }
Vector4 Material::getVector(const std::string& name) const { return valueOr(params, name, Vector4{}); }
Color Material::getColor(const std::string& name) const { return valueOr(params, name, Color{0, 0, 0, 0}); }

const RenderTarget* Material::getTarget(const std::string& name) const {
    auto ref = valueOr(params, name, TextureRef{});
    return ref.kind == TextureRef::Kind::Target ? RenderTarget::find(ref.serial) : nullptr;
}

const Texture* Material::getImage(const std::string& name) const {
    auto ref = valueOr(params, name, TextureRef{});
    return ref.kind == TextureRef::Kind::Image ? Texture::find(ref.serial) : nullptr;
}

int Material::findPass(const std::string& name) const { return program->findPass(name); }

unsigned Material::variant(int pass) const {
    unsigned bits = 0;
    const auto& switches = program->switches(pass);
    for (size_t i = 0; i < switches.size(); ++i) {
        auto it = params.find(switches[i].name);
        bool on = it != params.end() && (switches[i].isInt ? asVector(it->second).x != 0 : asVector(it->second).x > 0.5f);
        // With switches 0 and 2 on and 1 off, the bits are 1 | 4 = 5. A float of exactly 0.5
        // counts as off.
        bits |= static_cast<unsigned>(on) << i;
    }
    return bits;
}

void Material::prepare() const {
    std::vector<std::pair<int, unsigned>> wanted;
    // Covers only the present parameter values; a switch changed afterwards can select a variant
    // not requested here.
    for (int pass = 0; pass < program->passCount(); ++pass) wanted.emplace_back(pass, variant(pass));
    program->prepare(wanted);
}

void Material::apply(int pass, unsigned destinationTexture) const {
    unsigned which = variant(pass);
    // Must precede the uniform uploads, which go to the program in use.
    glUseProgram(program->program(pass, which));
    for (const auto& uniform : program->uniforms(pass, which)) {
        auto it = params.find(uniform.name);
        if (uniform.unit >= 0) {
            const auto* ref = it == params.end() ? nullptr : std::get_if<TextureRef>(&it->second);
            unsigned texture = ref ? glTexture(*ref) : 0;
            if (texture == 0 || texture == destinationTexture) texture = Graphics::emptyTexture();
            glActiveTexture(GL_TEXTURE0 + uniform.unit);
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(uniform.location, uniform.unit);
        } else if (it != params.end()) {
            // A parameter that was never set is skipped, so the uniform keeps whatever value this
            // program last received.
            upload(uniform, it->second);
        }
    }
    // Leaves unit 0 active, whichever unit the last sampler used.
    glActiveTexture(GL_TEXTURE0);
}
