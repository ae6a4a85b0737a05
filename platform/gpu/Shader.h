// A shader program of named passes: each pass is one fragment shader over the shared full-screen
// triangle, compiled and linked once when the Shader is made, with its uniforms (location, type,
// sampler unit) looked up once. The simulation's program is read from GLSL resources; the display
// plane and benchmarks build theirs from source text. Owns its GL programs. Main thread only.
#pragma once
#include <string>
#include <utility>
#include <vector>

class Shader {
public:
    struct Uniform {
        std::string name;
        int location = -1;
        unsigned type = 0;  // GL type enum (GL_FLOAT, GL_FLOAT_VEC2, GL_SAMPLER_2D, ...)
        int unit = -1;      // texture unit of a sampler, else -1
    };

    // Loads resource `prefix + pass` (".glsl") for every pass, each preceded by the resource
    // `prelude` when one is named. Throws std::runtime_error naming the pass when a file is missing
    // or does not compile or link.
    static Shader fromResources(const std::string& prefix, const std::vector<std::string>& passes,
                                const std::string& prelude = "");
    // Pass name and fragment source (after the "#version" line and precision, which are added).
    explicit Shader(const std::vector<std::pair<std::string, std::string>>& passes);
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&&) = delete;
    Shader(const Shader&) = delete;

    int findPass(const std::string& name) const;  // index, or -1 when there is no such pass
    int passCount() const { return static_cast<int>(names.size()); }
    const std::string& passName(int pass) const { return names.at(pass); }
    unsigned program(int pass) const { return pass >= 0 && pass < passCount() && !programs.empty() ? programs[pass] : 0; }
    const std::vector<Uniform>& uniforms(int pass) const { return uniformTables.at(pass); }

private:
    std::vector<std::string> names;
    std::vector<unsigned> programs;  // empty with GL off
    std::vector<std::vector<Uniform>> uniformTables;
};
