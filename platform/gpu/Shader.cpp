#include "platform/gpu/Shader.h"

#include <GLES3/gl3.h>

#include <regex>
#include <set>
#include <stdexcept>

#include "platform/gpu/GlObjects.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/resources/Resources.h"

namespace {
// One triangle that covers the viewport; vUv runs 0..1 across it.
const char* vertexSource = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* fragmentHeader = "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";

std::string readResource(const std::string& name) {
    auto text = Resources::text(name, {".glsl"});
    if (!text) throw std::runtime_error("shader source missing: " + name);
    return *text;
}

GLuint compile(GLenum kind, const std::string& source, const std::string& pass) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader pass " + pass + " does not compile: " + log);
    }
    return shader;
}

// Links the pass into `program`, a new one when 0; returns it.
GLuint link(const std::string& fragment, const std::string& pass, GLuint program = 0) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, pass);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentHeader + fragment, pass);
    bool fresh = program == 0;
    if (fresh) program = glCreateProgram();
    // A program linked before may still hold its shaders: they go before the new ones.
    GLuint attached[4] = {};
    GLsizei count = 0;
    if (!fresh) glGetAttachedShaders(program, 4, &count, attached);
    for (GLsizei i = 0; i < count; ++i) glDetachShader(program, attached[i]);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (fresh) glDeleteProgram(program);
        throw std::runtime_error("shader pass " + pass + " does not link: " + log);
    }
    if (fresh) GlObjects::created();
    return program;
}

std::set<Shader*>& registry() {
    static auto* shaders = new std::set<Shader*>;  // never destroyed: static Shaders unregister at exit
    return *shaders;
}

bool isSampler(GLenum type) { return type == GL_SAMPLER_2D; }

std::vector<Shader::Uniform> uniformTable(GLuint program) {
    std::vector<Shader::Uniform> table;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int units = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, i, sizeof name, nullptr, &size, &type, name);
        Shader::Uniform uniform{name, glGetUniformLocation(program, name), type, isSampler(type) ? units++ : -1};
        if (uniform.location >= 0) table.push_back(uniform);
    }
    return table;
}

// The `#pragma switch(type name)` lines of a pass, in order.
std::vector<Shader::Switch> findSwitches(const std::string& source) {
    static const std::regex pragma(R"(#pragma\s+switch\s*\(\s*(int|float)\s+(\w+)\s*\))");
    std::vector<Shader::Switch> found;
    for (std::sregex_iterator it(source.begin(), source.end(), pragma), end; it != end; ++it)
        found.push_back({(*it)[2].str(), (*it)[1].str() == "int"});
    return found;
}

// The switches of one variant as constants, ahead of the pass's own text (and of a prelude, which
// can leave out its uniform declaration of a switch under `#ifndef HAS_SWITCH<name>`).
std::string constants(const std::vector<Shader::Switch>& switches, unsigned variant) {
    std::string text;
    for (size_t i = 0; i < switches.size(); ++i) {
        bool on = (variant >> i) & 1u;
        text += "#define HAS_SWITCH" + switches[i].name + "\n";
        text += switches[i].isInt ? "const int " + switches[i].name + " = " + (on ? "1" : "0") + ";\n"
                                  : "const float " + switches[i].name + " = " + (on ? "1.0" : "0.0") + ";\n";
    }
    return text;
}
}  // namespace

Shader Shader::fromResources(const std::string& prefix, const std::vector<std::string>& passes, const std::string& prelude) {
    std::string common = prelude.empty() ? "" : readResource(prelude) + "\n";
    std::vector<std::pair<std::string, std::string>> sources;
    for (const auto& pass : passes) sources.emplace_back(pass, common + readResource(prefix + pass));
    return Shader(sources);
}

Shader::Shader(const std::vector<std::pair<std::string, std::string>>& passes) {
    registry().insert(this);
    for (const auto& [name, source] : passes) {
        names.push_back(name);
        sources.push_back(source);
        passSwitches.push_back(findSwitches(source));
        if (passSwitches.back().size() > 6) throw std::runtime_error("shader pass " + name + " has more than 6 switches");
        programs.emplace_back();
        uniformTables.emplace_back();
        if (!GpuEnabled::get()) continue;
        for (unsigned variant = 0; variant < (1u << passSwitches.back().size()); ++variant) {
            GLuint program = link(constants(passSwitches.back(), variant) + source, name);
            programs.back().push_back(program);
            uniformTables.back().push_back(uniformTable(program));
        }
    }
}

unsigned Shader::program(int pass, unsigned variant) const {
    if (pass < 0 || pass >= passCount() || variant >= programs[pass].size()) return 0;
    return programs[pass][variant];
}

const std::vector<Shader::Uniform>& Shader::uniforms(int pass, unsigned variant) const {
    static const std::vector<Uniform> none;
    const auto& tables = uniformTables.at(pass);
    return variant < tables.size() ? tables[variant] : none;
}

Shader::Shader(Shader&& other) noexcept
    : names(std::move(other.names)), passSwitches(std::move(other.passSwitches)), programs(std::move(other.programs)),
      uniformTables(std::move(other.uniformTables)), sources(std::move(other.sources)) {
    other.programs.clear();
    registry().insert(this);
}

Shader::~Shader() {
    registry().erase(this);
    for (const auto& variants : programs)
        for (GLuint program : variants) {
            glDeleteProgram(program);
            GlObjects::deleted();
        }
}

void Shader::relinkAll() {
    if (!GpuEnabled::get()) return;
    for (Shader* shader : registry()) shader->relink();
}

void Shader::relink() {
    for (size_t pass = 0; pass < programs.size() && pass < sources.size(); ++pass)
        for (unsigned variant = 0; variant < programs[pass].size(); ++variant) {
            GLuint program = link(constants(passSwitches[pass], variant) + sources[pass], names[pass], programs[pass][variant]);
            uniformTables[pass][variant] = uniformTable(program);
        }
}

int Shader::findPass(const std::string& name) const {
    for (int i = 0; i < passCount(); ++i)
        if (names[i] == name) return i;
    return -1;
}
