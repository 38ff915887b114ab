#pragma once
// A vertex buffer written many times a frame without re-specifying its storage each time: a
// write goes after the last one (glBufferSubData); only when the space runs out is the storage
// orphaned (the driver hands out fresh memory while earlier draws still read the old one) or
// grown. Internal to engine/render.
#include <epoxy/gl.h>

#include <cstddef>

namespace yoink::gl {

class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    GLuint id() const { return id_; }
    // Binds the buffer to GL_ARRAY_BUFFER and copies `bytes` of `data` into it at an offset
    // that is a multiple of `align`; returns the offset.
    std::size_t write(const void* data, std::size_t bytes, std::size_t align);

private:
    GLuint id_ = 0;
    std::size_t capacity_ = 0, used_ = 0;
};

}  // namespace yoink::gl
