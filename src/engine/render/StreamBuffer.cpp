/*
 * Owns a vertex array and its buffer for vertices that are rewritten from the start. Create comes
 * first, with a GL context current; after that the order is Bind, Upload, draw.
 */
#include "engine/render/StreamBuffer.h"

#include <epoxy/gl.h>

StreamBuffer::~StreamBuffer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

void StreamBuffer::Create(size_t stride, std::initializer_list<Attribute> attributes) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  Bind();
  GLuint index = 0;
  for (const Attribute& a : attributes) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(a.offset));
    ++index;
  }
  glBindVertexArray(0);
}

void StreamBuffer::Bind() const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void StreamBuffer::Upload(const void* vertices, size_t bytes) {
  if (bytes > capacity_) {
    // An upload of 1000 bytes reserves 2000, so storage is replaced again only by one above 2000.
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices);
}
