#include "engine/render/gl/program.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <utility>

#include "engine/core/log.h"

namespace yoink::gl {

namespace {
#ifndef GL_COMPLETION_STATUS_KHR
#define GL_COMPLETION_STATUS_KHR 0x91B1
#endif

// Whether the driver compiles in the background and answers COMPLETION_STATUS_KHR. Only asked in
// the browser, where a wait on the compiler blocks the page; a desktop start just waits.
bool compilesInBackground() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return GLctx && GLctx.getExtension('KHR_parallel_shader_compile') ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

GLuint compile(GLenum kind, const char* body, bool gles, const std::string& prelude) {
    const char* header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const char* sources[] = {header, prelude.c_str(), body};
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    return s;
}

// The compiler's message for a shader that failed; false when it compiled.
bool logCompileError(const std::string& name, GLuint shader, GLenum kind) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return false;
    char msg[2048] = {};
    glGetShaderInfoLog(shader, sizeof msg, nullptr, msg);
    log::errorf("[RENDER] shader '{}' ({}) does not compile: {}", name,
                kind == GL_VERTEX_SHADER ? "vertex" : "fragment", msg);
    return true;
}
}  // namespace

Program::Program(const char* name, const char* vertex, const char* fragment, bool gles, const std::string& prelude)
    : name_(name), vertex_(compile(GL_VERTEX_SHADER, vertex, gles, prelude)),
      fragment_(compile(GL_FRAGMENT_SHADER, fragment, gles, prelude)) {
    id_ = glCreateProgram();
    glAttachShader(id_, vertex_);
    glAttachShader(id_, fragment_);
    glLinkProgram(id_);
}

Program::~Program() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    if (id_) glDeleteProgram(id_);
}

void Program::swap(Program& o) noexcept {
    std::swap(name_, o.name_);
    std::swap(id_, o.id_);
    std::swap(vertex_, o.vertex_);
    std::swap(fragment_, o.fragment_);
    std::swap(checked_, o.checked_);
    std::swap(linked_, o.linked_);
}

bool Program::ready() const {
    if (checked_ || !id_ || !compilesInBackground()) return true;
    GLint done = 0;
    glGetProgramiv(id_, GL_COMPLETION_STATUS_KHR, &done);
    return done != 0;
}

bool Program::link() {
    if (checked_) return linked_;
    checked_ = true;
    GLint ok = 0;
    if (id_) glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    linked_ = ok != 0;
    if (!linked_ && id_) {
        // A shader that did not compile says why; otherwise the linker does.
        bool compileFailed = logCompileError(name_, vertex_, GL_VERTEX_SHADER);
        compileFailed |= logCompileError(name_, fragment_, GL_FRAGMENT_SHADER);
        if (!compileFailed) {
            char msg[2048] = {};
            glGetProgramInfoLog(id_, sizeof msg, nullptr, msg);
            log::errorf("[RENDER] shader '{}' does not link: {}", name_, msg);
        }
        glDeleteProgram(id_);
        id_ = 0;
    }
    // Linked programs keep working without their shaders.
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    return linked_;
}

}  // namespace yoink::gl
