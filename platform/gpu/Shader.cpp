#include "platform/gpu/Shader.h"

#include <GLES3/gl3.h>

#include <fstream>
#include <sstream>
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
    auto path = Resources::find(name, {".glsl"});
    if (!path) throw std::runtime_error("shader source missing: " + name);
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

GLuint link(const std::string& fragment, const std::string& pass) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, pass);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentHeader + fragment, pass);
    GLuint program = glCreateProgram();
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
        glDeleteProgram(program);
        throw std::runtime_error("shader pass " + pass + " does not link: " + log);
    }
    GlObjects::created();
    return program;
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
}  // namespace

Shader Shader::fromResources(const std::string& prefix, const std::vector<std::string>& passes, const std::string& prelude) {
    std::string common = prelude.empty() ? "" : readResource(prelude) + "\n";
    std::vector<std::pair<std::string, std::string>> sources;
    for (const auto& pass : passes) sources.emplace_back(pass, common + readResource(prefix + pass));
    return Shader(sources);
}

Shader::Shader(const std::vector<std::pair<std::string, std::string>>& passes) {
    for (const auto& [name, source] : passes) {
        names.push_back(name);
        if (!GpuEnabled::get()) {
            uniformTables.emplace_back();
            continue;
        }
        GLuint program = link(source, name);
        programs.push_back(program);
        uniformTables.push_back(uniformTable(program));
    }
}

Shader::Shader(Shader&& other) noexcept
    : names(std::move(other.names)), programs(std::move(other.programs)), uniformTables(std::move(other.uniformTables)) {
    other.programs.clear();
}

Shader::~Shader() {
    for (GLuint program : programs) glDeleteProgram(program);
    GlObjects::deleted(programs.size());
}

int Shader::findPass(const std::string& name) const {
    for (int i = 0; i < passCount(); ++i)
        if (names[i] == name) return i;
    return -1;
}
