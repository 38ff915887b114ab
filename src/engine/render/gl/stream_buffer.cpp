#include "engine/render/gl/stream_buffer.h"

#include <algorithm>
#include <bit>

namespace yoink::gl {

namespace {
constexpr std::size_t kInitialBytes = std::size_t(1) << 18;  // a busy frame's sprites fit a few times over
}

StreamBuffer::StreamBuffer() { glGenBuffers(1, &id_); }

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &id_); }

std::size_t StreamBuffer::write(const void* data, std::size_t bytes, std::size_t align) {
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    std::size_t offset = (used_ + align - 1) / align * align;
    if (offset + bytes > capacity_) {
        // Grown to hold several writes of this size, or orphaned at the same size.
        capacity_ = std::max({capacity_, kInitialBytes, std::bit_ceil(bytes) * 4});
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
        offset = 0;
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
    used_ = offset + bytes;
    return offset;
}

}  // namespace yoink::gl
