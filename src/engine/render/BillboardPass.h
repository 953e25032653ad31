#pragma once
/// Particles and 3D texts: quads facing the camera (or laid along a fall, or in the text's plane) through one
/// dynamic vertex buffer, a draw call for each emitter and text.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/StreamBuffer.h"
#include "engine/render/SceneText.h"

class Camera;
class GpuCache;
class ParticleSystem;
struct FrameUniforms;
struct GlProgram;

class BillboardPass {
public:
  BillboardPass() = default;
  BillboardPass(const BillboardPass&) = delete;
  BillboardPass& operator=(const BillboardPass&) = delete;

  void Init();
  /// Draws the emitters' particles, then the texts, those on top last and over everything; counts the
  /// particles and the draw calls.
  void Draw(const Camera& cam, const std::vector<ParticleSystem*>& emitters, const std::vector<SceneText>& texts,
            const FrameUniforms& frame, GlProgram& program, GpuCache& cache, int& particles, int& drawCalls);

private:
  struct Batch {
    uint32_t tex;
    bool additive;
    size_t first, count;
    bool onTop = false;
  };
  static constexpr int kMaxEmitterBatches = 64;
  static constexpr int kMaxBatches = 96;

  void AppendParticles(const ParticleSystem& ps, const Camera& cam);
  void Submit(const Batch* batches, int count, const FrameUniforms& frame, GlProgram& program, GpuCache& cache,
              int& drawCalls);

  StreamBuffer buffer_;
  std::vector<BillboardVertex> verts_;
  std::vector<Font::Line> lines_;
};
