#pragma once
// Shader programs. Sources are written once in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; the version line and precision are added here, then the `prelude` both stages
// share (a variant's #define lines, common functions).
#include <epoxy/gl.h>

#include <string>

namespace yoink::gl {

// Made in two halves so that a browser can compile while the page goes on: the constructor only
// hands the sources to the driver and asks for the link, asking nothing back (each answer would
// wait for the compiler); link() then checks the result. `prelude` goes between the version
// header and the body of both stages (#defines, shared functions).
class Program {
public:
    Program() = default;
    Program(const char* name, const char* vertex, const char* fragment, bool gles, const std::string& prelude = "");
    ~Program();
    Program(Program&& o) noexcept { swap(o); }
    Program& operator=(Program&& o) noexcept {
        swap(o);
        return *this;
    }
    // True once the driver has the result, so link() will not wait. Drivers that compile in the
    // background say so (KHR_parallel_shader_compile, asked for in the browser only); the others
    // are always ready, and link() waits.
    bool ready() const;
    // Checks the link once; false, after logging the compiler's message, when the program did
    // not build (it is then 0).
    bool link();
    GLuint id() const { return id_; }
    // Linked: only meaningful after link().
    explicit operator bool() const { return id_ != 0 && linked_; }
    // Asks the driver: look each location up once, after link().
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

private:
    void swap(Program& o) noexcept;
    std::string name_;
    GLuint id_ = 0, vertex_ = 0, fragment_ = 0;  // the shaders until link() has read their logs
    bool checked_ = false, linked_ = false;
};

}  // namespace yoink::gl
