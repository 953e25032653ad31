#pragma once
/// The sky: a gradient (or the skybox's picture) over whatever the opaque draws left at the far plane.
#include <cstdint>

#include "engine/render/SkyCover.h"

class Camera;
class GpuCache;
struct FrameUniforms;
struct GlProgram;

class SkyPass {
public:
  SkyPass() = default;
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  void Init();
  /// The sky's colours of the frame into `frame` (the camera's background when it draws no sky); whether
  /// the camera draws the sky.
  static bool SetColors(const Camera& cam, FrameUniforms& frame);
  /// The flat opaque surfaces of the frame, which spare the sky the cells they hide.
  SkyCover& cover() { return cover_; }
  void Draw(const FrameUniforms& frame, GlProgram& program, GpuCache& cache, int& drawCalls);

private:
  uint32_t vao_ = 0;
  SkyCover cover_;
};
