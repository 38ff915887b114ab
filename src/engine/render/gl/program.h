#pragma once
// Shader programs. Sources are written once in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; the version line and precision are added here, then the `prelude` both stages
// share (a variant's #define lines, common functions).
#include <epoxy/gl.h>

#include <string>

namespace yoink::gl {

// The linked program, or 0 after logging the compiler's message.
GLuint buildProgram(const char* name, const char* vertex, const char* fragment, bool gles,
                    const std::string& prelude = "");

class Program {
public:
    Program() = default;
    Program(const char* name, const char* vertex, const char* fragment, bool gles, const std::string& prelude = "")
        : id_(buildProgram(name, vertex, fragment, gles, prelude)) {}
    ~Program() {
        if (id_) glDeleteProgram(id_);
    }
    Program(Program&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    Program& operator=(Program&& o) noexcept {
        std::swap(id_, o.id_);
        return *this;
    }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Asks the driver: look each location up once, when the pass is made.
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace yoink::gl
