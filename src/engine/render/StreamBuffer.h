#pragma once
/// A vertex array over one buffer that a pass refills every frame: the buffer grows to twice what a frame
/// needs and is then only rewritten, never reallocated while the frames stay that size.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

class StreamBuffer {
public:
  /// One vertex attribute: `components` values of GL type `type` at `offset` in the vertex.
  struct Attribute {
    int components;
    uint32_t type;
    bool normalized;
    size_t offset;
  };

  StreamBuffer() = default;
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  /// Makes the vertex array and its buffer; attribute i of the list is shader input i.
  void Create(size_t stride, std::initializer_list<Attribute> attributes);
  /// Binds the vertex array and its buffer for an upload and the draws from it.
  void Bind() const;
  /// Writes `bytes` of vertices at the buffer's start (the buffer must be bound).
  void Upload(const void* vertices, size_t bytes);

private:
  uint32_t vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
};
