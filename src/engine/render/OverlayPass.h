#pragma once
/// The 2D layer: the frame's draw list (in safe-area pixels) over whatever is on screen, through one dynamic
/// vertex buffer; runs of commands with the same texture and clip become one draw call.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gui/Draw2D.h"
#include "engine/render/StreamBuffer.h"
#include "platform/Math.h"

class DrawList;
class GpuCache;
struct DrawCommand;
struct GlProgram;

class OverlayPass {
public:
  OverlayPass() = default;
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;

  void Init();
  void Draw(const DrawList& list, int width, int height, GlProgram& program, GpuCache& cache, int& drawCalls);

private:
  struct Vertex {
    Vector2 position;
    Vector2 uv;
    uint8_t rgba[4];
  };
  struct Batch {
    uint32_t tex;
    int sx, sy, sw, sh;  ///< the scissor, in GL's bottom-left pixels
    size_t first, count;
  };

  /// The vertices and batches of the whole list (one upload).
  void Build(const DrawList& list, int width, int height, GpuCache& cache);
  /// Adds one command's quads, starting a batch when its texture or scissor differs from the open one's.
  void Add(const DrawCommand& c, const Rect& safe, int width, int height, GpuCache& cache);
  void Emit(const Vector2* corners, const Rect& uv, const uint8_t* rgba);
  void CloseBatch();

  StreamBuffer buffer_;
  std::vector<Vertex> verts_;
  std::vector<Batch> batches_;
  std::vector<GlyphQuad> glyphs_;
  Batch current_{0, 0, 0, 0, 0, 0, 0};
  bool open_ = false;
};
