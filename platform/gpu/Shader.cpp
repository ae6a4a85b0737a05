/*
 * Builds GL programs for named fragment passes, one per combination of a pass's switches. The
 * constructor scans the sources and sizes the variant tables, start() hands a variant to the
 * driver without waiting, and ready() asks for the result once and keeps either the uniform table
 * or the error text. program() and uniforms() go through ready(), so an unprepared variant is
 * built on first use; prepare() and compileAhead() move that work earlier. Shaders that own GL
 * objects are in live(), which compileAhead(), relinkAll() and pendingCount() walk.
 */
#include "platform/gpu/Shader.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "platform/gpu/GlObjects.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/gpu/ParallelCompile.h"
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
// GLSL ES wants #version ahead of everything else, so this goes before the switch constants, and a
// pass's own text must not carry a #version line.
const char* fragmentHeader = "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";

std::string readResource(const std::string& name) {
    auto text = Resources::text(name, {".glsl"});
    if (!text) throw std::runtime_error("shader source missing: " + name);
    return *text;
}

// Compiles without asking how it went: the answer would wait for the driver (a round trip to
// the GPU process in a browser). The program's link status tells, when it is first needed.
GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// An empty result means the shader compiled. A failure without any driver text therefore returns
// "(no log)", so that ready() does not take it for success and blame the linker.
std::string shaderLog(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return "";
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log[0] ? log : "(no log)";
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
        // Samplers get texture units in the order GL lists the uniforms, and other types get -1: a
        // sampler, a float and a second sampler give 0, -1, 1.
        Shader::Uniform uniform{name, glGetUniformLocation(program, name), type, isSampler(type) ? units++ : -1};
        // Uniforms without a location, such as members of a uniform block, cannot be set one by
        // one and are left out.
        if (uniform.location >= 0) table.push_back(uniform);
    }
    return table;
}

// The `#pragma switch(type name)` lines of a pass, in order (spaces and line breaks allowed
// between the parts). Scanned by hand: a regular expression takes tens of milliseconds a start.
std::vector<Shader::Switch> findSwitches(const std::string& source) {
    std::vector<Shader::Switch> found;
    const size_t n = source.size();
    auto space = [&](size_t i) { return i < n && std::isspace(static_cast<unsigned char>(source[i])); };
    auto skipSpace = [&](size_t i) {
        while (space(i)) ++i;
        return i;
    };
    auto word = [&](size_t i, const char* text) { return source.compare(i, std::strlen(text), text) == 0; };
    for (size_t at = source.find("#pragma"); at != std::string::npos; at = source.find("#pragma", at + 1)) {
        size_t i = at + 7;
        if (!space(i)) continue;
        i = skipSpace(i);
        if (!word(i, "switch")) continue;
        i = skipSpace(i + 6);
        if (i >= n || source[i] != '(') continue;
        i = skipSpace(i + 1);
        bool isInt = word(i, "int");
        if (!isInt && !word(i, "float")) continue;
        i += isInt ? 3 : 5;
        // A space is required between type and name, so "(floatx)" is not read as a float switch
        // called x.
        if (!space(i)) continue;
        i = skipSpace(i);
        size_t name = i;
        while (i < n && (std::isalnum(static_cast<unsigned char>(source[i])) || source[i] == '_')) ++i;
        if (i == name) continue;
        size_t end = skipSpace(i);
        if (end >= n || source[end] != ')') continue;
        found.push_back({source.substr(name, i - name), isInt});
        at = end;
    }
    return found;
}

// The switches of one variant as constants, ahead of the pass's own text (and of a prelude, which
// can leave out its uniform declaration of a switch under `#ifndef HAS_SWITCH<name>`).
std::string constants(const std::vector<Shader::Switch>& switches, unsigned variant) {
    std::string text;
    for (size_t i = 0; i < switches.size(); ++i) {
        // Bit i turns on switch i. With a float switch A and an int switch B, variant 2 defines A
        // as 0.0 and B as 1.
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
    // The prelude becomes part of each pass's source, so switches declared in it are found for
    // every pass. The pass keeps its short name; the prefix serves only to find the resource.
    for (const auto& pass : passes) sources.emplace_back(pass, common + readResource(prefix + pass));
    return Shader(sources);
}

Shader::Shader(const std::vector<std::pair<std::string, std::string>>& passes) {
    for (const auto& [name, source] : passes) {
        names.push_back(name);
        passSwitches.push_back(findSwitches(source));
        // Each switch doubles the variants, so the limit caps a pass at 64. The throw comes before
        // any GL object is made, which matters because the destructor does not run for a
        // constructor that throws.
        if (passSwitches.back().size() > 6) throw std::runtime_error("shader pass " + name + " has more than 6 switches");
        sources.push_back(source);
        variants.emplace_back();
        // With GL off the pass has an empty variant list, so program() returns 0 for it while its
        // names and switches can still be read.
        if (!GpuEnabled::get()) continue;
        variants.back().resize(1u << passSwitches.back().size());
        variantCount += variants.back().size();
    }
    // A shader with no variants owns no GL objects and stays out of live(); the destructor tests
    // the same count.
    if (variantCount == 0) return;
    vertexShader = compile(GL_VERTEX_SHADER, vertexSource);
    // Counted as made now: they belong to the shader, whenever the driver gets to them.
    GlObjects::created(variantCount);
    live().push_back(this);
}

std::vector<const Shader*>& Shader::live() {
    static std::vector<const Shader*> shaders;
    return shaders;
}

// Expects indexes in range and a variant not yet started, since a second call would overwrite the
// names of the first program and fragment shader. Neither compile nor link status is read here,
// which lets the driver work on in the background.
void Shader::start(int pass, unsigned variant) const {
    Variant& v = variants[pass][variant];
    v.started = true;
    v.fragment = compile(GL_FRAGMENT_SHADER, fragmentHeader + constants(passSwitches[pass], variant) + sources[pass]);
    v.program = glCreateProgram();
    glAttachShader(v.program, vertexShader);
    glAttachShader(v.program, v.fragment);
    glLinkProgram(v.program);
}

const Shader::Variant& Shader::ready(int pass, unsigned variant) const {
    Variant& v = variants[pass][variant];
    if (!v.started) start(pass, variant);
    if (!v.checked) {
        // Set before the outcome is known, so a broken variant is examined once and its stored
        // message is thrown on each later use.
        v.checked = true;
        GLint ok = 0;
        // Waits until the driver has finished this program, so the first ready() on a variant can
        // stall.
        glGetProgramiv(v.program, GL_LINK_STATUS, &ok);
        if (ok) {
            v.uniforms = uniformTable(v.program);
        } else {
            std::string log = shaderLog(v.fragment);
            // The fragment log comes first, then the shared vertex shader's. Only when both
            // compiled is the link log used.
            if (log.empty()) log = shaderLog(vertexShader);
            if (!log.empty()) {
                v.error = "shader pass " + names[pass] + " does not compile: " + log;
            } else {
                char text[2048] = {};
                glGetProgramInfoLog(v.program, sizeof text, nullptr, text);
                v.error = "shader pass " + names[pass] + " does not link: " + text;
            }
            glDeleteProgram(v.program);
            // Zero tells relink() and the destructor that there is no program left to handle.
            v.program = 0;
        }
        // GL keeps a deleted shader alive while it is attached to a program, so a linked program
        // is not harmed.
        glDeleteShader(v.fragment);
        v.fragment = 0;
    }
    if (!v.error.empty()) throw std::runtime_error(v.error);
    return v;
}

void Shader::prepare(const std::vector<std::pair<int, unsigned>>& wanted) const {
    auto exists = [&](int pass, unsigned variant) {
        return pass >= 0 && pass < passCount() && variant < variants[pass].size();
    };
    // All variants are started before any is waited for, so the driver can work on the rest while
    // the first is checked. The started flag makes duplicates in the list harmless, and indexes
    // out of range are skipped.
    for (auto [pass, variant] : wanted)
        if (exists(pass, variant) && !variants[pass][variant].started) start(pass, variant);
    for (auto [pass, variant] : wanted) {
        if (!exists(pass, variant)) continue;
        try {
            ready(pass, variant);
        } catch (const std::runtime_error&) {
            // kept in the variant: its first use reports it
        }
    }
}

int Shader::compileAhead(int count) {
    int started = 0;
    bool parallel = false, asked = false;
    for (const Shader* shader : live()) {
        for (size_t pass = 0; pass < shader->variants.size(); ++pass) {
            for (size_t variant = 0; variant < shader->variants[pass].size(); ++variant) {
                const Variant& v = shader->variants[pass][variant];
                if (v.checked) continue;
                if (!v.started) {
                    // Goes on instead of stopping, so that variants started by earlier calls are
                    // still finished. With count 2 and five unstarted variants, three calls start
                    // 2, 2 and 1.
                    if (started == count) continue;
                    shader->start(int(pass), unsigned(variant));
                    ++started;
                    continue;
                }
                // Finish what the driver has done; without its own threads asking would wait, so
                // that waits for the first use.
                if (!asked) parallel = ParallelCompile::available(), asked = true;
                // Stays zero without the extension, so such a variant is left for its first use.
                GLint done = 0;
                if (parallel) glGetProgramiv(v.program, ParallelCompile::completionStatus, &done);
                if (done) {
                    try {
                        shader->ready(int(pass), unsigned(variant));
                    } catch (const std::runtime_error&) {
                        // kept in the variant: its first use reports it
                    }
                }
            }
        }
    }
    return started;
}

void Shader::relinkAll() {
    if (!GpuEnabled::get()) return;
    for (const Shader* shader : live()) shader->relink();
}

// After a lost context came back, every program name is an empty program again, while the shader
// objects' names still point at the lost ones: the vertex shader and the fragments are made anew.
void Shader::relink() const {
    // No vertex shader means that no GL objects were made, so there is nothing to rebuild.
    if (!vertexShader) return;
    glDeleteShader(vertexShader);
    vertexShader = compile(GL_VERTEX_SHADER, vertexSource);
    for (size_t pass = 0; pass < variants.size(); ++pass)
        for (unsigned variant = 0; variant < variants[pass].size(); ++variant) {
            Variant& v = variants[pass][variant];
            if (!v.started || !v.program) continue;  // never made, or it failed: nothing to restore
            if (v.fragment) glDeleteShader(v.fragment);
            v.fragment = compile(GL_FRAGMENT_SHADER, fragmentHeader + constants(passSwitches[pass], variant) + sources[pass]);
            GLuint attached[4] = {};
            GLsizei count = 0;
            // GL ES allows a program one shader of each kind, so whatever is still attached must
            // be detached before the new pair goes on.
            glGetAttachedShaders(v.program, 4, &count, attached);
            for (GLsizei i = 0; i < count; ++i) glDetachShader(v.program, attached[i]);
            glAttachShader(v.program, vertexShader);
            glAttachShader(v.program, v.fragment);
            glLinkProgram(v.program);
            if (!v.checked) continue;  // ready() checks it, looks its uniforms up and drops the fragment
            GLint ok = 0;
            glGetProgramiv(v.program, GL_LINK_STATUS, &ok);
            // Uniform locations belong to one link, so the table is read again; the program name
            // itself stays the same.
            if (ok) v.uniforms = uniformTable(v.program);
            else v.error = "shader pass " + names[pass] + " does not link after the context came back: " + shaderLog(v.fragment);
            glDeleteShader(v.fragment);
            v.fragment = 0;
        }
}

// Counts variants not yet handed to the driver. Those started but still unchecked are not
// included, so zero does not mean that everything has compiled.
int Shader::pendingCount() {
    int pending = 0;
    for (const Shader* shader : live())
        for (const auto& pass : shader->variants)
            for (const Variant& v : pass) pending += v.started ? 0 : 1;
    return pending;
}

unsigned Shader::program(int pass, unsigned variant) const {
    // An index out of range, including the -1 of findPass(), gives 0, whereas a variant that
    // failed to build throws from ready().
    if (pass < 0 || pass >= passCount() || variant >= variants[pass].size()) return 0;
    return ready(pass, variant).program;
}

const std::vector<Shader::Uniform>& Shader::uniforms(int pass, unsigned variant) const {
    static const std::vector<Uniform> none;
    if (pass < 0 || pass >= passCount() || variant >= variants[pass].size()) return none;
    return ready(pass, variant).uniforms;
}

Shader::Shader(Shader&& other) noexcept
    : names(std::move(other.names)), passSwitches(std::move(other.passSwitches)), sources(std::move(other.sources)),
      variants(std::move(other.variants)), vertexShader(other.vertexShader), variantCount(other.variantCount) {
    other.variants.clear();
    other.vertexShader = 0;
    // A zero count makes the destructor of the moved-from shader return at once, so the GL objects
    // are deleted only by their new owner.
    other.variantCount = 0;
    // The entry is replaced in place; otherwise live() would keep pointing at the moved-from
    // shader, and the new one would miss relinking.
    for (const Shader*& shader : live())
        if (shader == &other) shader = this;
}

Shader::~Shader() {
    if (variantCount == 0) return;
    for (const auto& pass : variants)
        for (const Variant& v : pass) {
            if (v.program) glDeleteProgram(v.program);
            if (v.fragment) glDeleteShader(v.fragment);
        }
    glDeleteShader(vertexShader);
    // Gives back the count announced in the constructor, whether or not each variant was ever
    // started.
    GlObjects::deleted(variantCount);
    auto& shaders = live();
    shaders.erase(std::remove(shaders.begin(), shaders.end(), this), shaders.end());
}

int Shader::findPass(const std::string& name) const {
    // With duplicate names the first pass wins.
    for (int i = 0; i < passCount(); ++i)
        if (names[i] == name) return i;
    return -1;
}
