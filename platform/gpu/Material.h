// A material: parameters by name (float, int, vector, colour, texture) for the passes of one
// Shader. A parameter keeps its value until it is set again; apply() uploads, for one pass, the
// parameters that pass declares, using the uniform table the Shader looked up once. The storage is
// inspectable (parameters()) so tests can check what an operation bound without GL. Textures are
// held by serial, so a target freed since it was bound reads as unbound, never as freed memory.
// Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/sys/Color.h"
#include "platform/sys/Vector4.h"

class RenderTarget;
class Shader;
class Texture;

class Material {
public:
    struct TextureRef {
        enum class Kind { None, Target, Image } kind = Kind::None;
        std::uint64_t serial = 0;
        bool operator==(const TextureRef&) const = default;
    };
    using Value = std::variant<float, int, Vector4, Color, TextureRef>;
    using Parameters = std::map<std::string, Value>;

    explicit Material(const Shader& shader) : program(&shader) {}

    void setFloat(const std::string& name, float value) { params[name] = value; }
    void setInt(const std::string& name, int value) { params[name] = value; }
    void setVector(const std::string& name, const Vector4& value) { params[name] = value; }
    void setColor(const std::string& name, const Color& value) { params[name] = value; }
    void setTexture(const std::string& name, const RenderTarget* target);  // null: no texture
    void setTexture(const std::string& name, const Texture* texture);

    bool has(const std::string& name) const { return params.count(name) > 0; }
    // The stored value, or 0 / zero vector / transparent black / null when absent or of another kind.
    float getFloat(const std::string& name) const;
    int getInt(const std::string& name) const;
    Vector4 getVector(const std::string& name) const;
    Color getColor(const std::string& name) const;
    const RenderTarget* getTarget(const std::string& name) const;   // null when unbound or freed
    const Texture* getImage(const std::string& name) const;
    const Parameters& parameters() const { return params; }

    const Shader& shader() const { return *program; }
    int findPass(const std::string& name) const;
    // Uploads this pass's uniforms; a sampler bound to `destination` reads the empty texture instead,
    // since a pass may not sample the target it draws into.
    void apply(int pass, unsigned destinationTexture) const;
    // Which compiled variant of the pass the parameters select (see Shader's switches): bit i is
    // switch i, on when its parameter is non-zero (int) or above 0.5 (float); absent is off.
    unsigned variant(int pass) const;
    // Compiles, for every pass, the variant the parameters now select (see Shader::prepare).
    void prepare() const;

private:
    const Shader* program;
    Parameters params;
};
