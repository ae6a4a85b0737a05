// A shader program of named passes: each pass is one fragment shader over the shared full-screen
// triangle (one vertex shader for all), with its uniforms (location, type, sampler unit) looked up
// once. A pass variant is compiled and linked when a frame first draws with it, so the first frame
// waits only for what it draws; after that the host compiles the rest ahead a few a frame
// (compileAhead), on the driver's own threads where it has KHR_parallel_shader_compile. The
// simulation's program is read from GLSL resources; the display plane and benchmarks build theirs
// from source text. Owns its GL programs. Main thread only.
//
// Switches: a pass may name uniforms that only turn code on or off, `#pragma switch(int _Bloom)` or
// `#pragma switch(float warp)`, and use them without declaring them (a shared prelude guards its
// declaration with `#ifndef HAS_SWITCH<name>`). The pass is then compiled once
// per combination, each with the switches as constants (0 or 1), and Material picks the program
// from the parameter values: llvmpipe runs both sides of a branch on a uniform, samples included.
#pragma once
#include <cstddef>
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
    // `prelude` when one is named. Throws std::runtime_error naming the pass when a file is missing.
    // A pass that does not compile or link throws std::runtime_error naming it when it is first used.
    static Shader fromResources(const std::string& prefix, const std::vector<std::string>& passes,
                                const std::string& prelude = "");
    // Pass name and fragment source (after the "#version" line and precision, which are added).
    explicit Shader(const std::vector<std::pair<std::string, std::string>>& passes);
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&&) = delete;
    Shader(const Shader&) = delete;

    struct Switch {
        std::string name;
        bool isInt = true;  // int or float uniform
    };

    int findPass(const std::string& name) const;  // index, or -1 when there is no such pass
    int passCount() const { return static_cast<int>(names.size()); }
    const std::string& passName(int pass) const { return names.at(pass); }
    // The pass's switches; variant bit i is switch i on.
    const std::vector<Switch>& switches(int pass) const { return passSwitches.at(pass); }
    // The program and uniforms of one variant (0 when the pass has no switches), compiled now if no
    // frame has used it yet; 0 / empty with GL off or for a variant that does not exist.
    unsigned program(int pass, unsigned variant = 0) const;
    const std::vector<Uniform>& uniforms(int pass, unsigned variant = 0) const;

    // Compiles these (pass, variant) pairs now, all issued before any is waited for: one wait for
    // the driver instead of one each, and before a frame's draws rather than between them. A
    // variant that fails reports it at its first use.
    void prepare(const std::vector<std::pair<int, unsigned>>& wanted) const;

    // Starts compiling up to `count` variants of the live shaders that are not compiled yet, and
    // finishes those the driver reports done; returns how many it started. Called once a frame
    // after the first, so a later first use of a switch does not stall a frame.
    static int compileAhead(int count);
    // Variants of the live shaders not compiled yet.
    static int pendingCount();

    // Links every live Shader's programs made so far again under their own names, from the kept
    // sources, and looks their uniforms up again (GpuContext::restore, after a lost context came
    // back: every name is then an empty object).
    static void relinkAll();

private:
    struct Variant {
        unsigned program = 0;
        unsigned fragment = 0;  // kept until the link is checked, for its log
        bool started = false;
        bool checked = false;
        std::string error;  // why it does not compile or link
        std::vector<Uniform> uniforms;
    };
    void start(int pass, unsigned variant) const;
    void relink() const;
    const Variant& ready(int pass, unsigned variant) const;
    static std::vector<const Shader*>& live();

    std::vector<std::string> names;
    std::vector<std::vector<Switch>> passSwitches;
    std::vector<std::string> sources;                      // per pass, without the switch constants
    mutable std::vector<std::vector<Variant>> variants;   // per pass, per variant; empty with GL off
    mutable unsigned vertexShader = 0;  // made anew when a lost context comes back
    std::size_t variantCount = 0;
};
