// A shader program of named passes: each pass is one fragment shader over the shared full-screen
// triangle, compiled and linked once when the Shader is made, with its uniforms (location, type,
// sampler unit) looked up once. The simulation's program is read from GLSL resources; the display
// plane and benchmarks build theirs from source text. Owns its GL programs. Main thread only.
//
// Switches: a pass may name uniforms that only turn code on or off, `#pragma switch(int _Bloom)` or
// `#pragma switch(float warp)`, and use them without declaring them (a shared prelude guards its
// declaration with `#ifndef HAS_SWITCH<name>`). The pass is then compiled once
// per combination, each with the switches as constants (0 or 1), and Material picks the program
// from the parameter values: llvmpipe runs both sides of a branch on a uniform, samples included.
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

    struct Switch {
        std::string name;
        bool isInt = true;  // int or float uniform
    };

    int findPass(const std::string& name) const;  // index, or -1 when there is no such pass
    int passCount() const { return static_cast<int>(names.size()); }
    const std::string& passName(int pass) const { return names.at(pass); }
    // The pass's switches; variant bit i is switch i on.
    const std::vector<Switch>& switches(int pass) const { return passSwitches.at(pass); }
    // The program and uniforms of one variant (0 when the pass has no switches); 0 / empty with GL off.
    unsigned program(int pass, unsigned variant = 0) const;
    const std::vector<Uniform>& uniforms(int pass, unsigned variant = 0) const;

    // Links every live Shader's programs again under their own names, from the kept sources, and
    // looks their uniforms up again (GpuContext::restore). Throws as the constructor does.
    static void relinkAll();

private:
    std::vector<std::string> names;
    std::vector<std::vector<Switch>> passSwitches;
    std::vector<std::vector<unsigned>> programs;                 // per pass, per variant; empty with GL off
    std::vector<std::vector<std::vector<Uniform>>> uniformTables;  // the same shape
    std::vector<std::string> sources;                             // per pass, without the switch constants

    void relink();
};
