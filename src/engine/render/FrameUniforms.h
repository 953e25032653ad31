#pragma once
/// What every program of a frame shares: the camera, the sun, the nearest point lights, the fog and the
/// sky's colours. Set once per program and frame.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

struct GlProgram;

struct PointLight {
  Vector3 position;
  float range;
  Vector3 color;
  float distance;  ///< from the camera
};

struct FrameUniforms {
  uint64_t frame = 0;
  Matrix4 viewProj{1};
  Vector3 camPos{0};
  Vector3 sunDir{0, 1, 0};
  Vector3 sunColor{0};
  Vector3 skyTop{0}, skyHorizon{0}, skyGround{0};
  /// The frame's point lights, the nearest first once there are more than the shaders take.
  std::vector<PointLight> points;

  /// Sets the frame's values on `p` (bound), unless it has them already.
  void Apply(GlProgram& p) const;
};
