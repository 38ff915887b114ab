#include "engine/render/gl/program.h"

#include "engine/core/log.h"

namespace yoink::gl {

namespace {
GLuint compile(const char* name, GLenum kind, const char* body, bool gles, const std::string& prelude) {
    const char* header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const char* sources[] = {header, prelude.c_str(), body};
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[2048] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log::errorf("[RENDER] shader '{}' ({}) does not compile: {}", name,
                    kind == GL_VERTEX_SHADER ? "vertex" : "fragment", msg);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint buildProgram(const char* name, const char* vertex, const char* fragment, bool gles, const std::string& prelude) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertex, gles, prelude);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment, gles, prelude);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[2048] = {};
        glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
        log::errorf("[RENDER] shader '{}' does not link: {}", name, msg);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace yoink::gl
