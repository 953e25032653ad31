/*
 * Copies a frame's shared values into the uniforms of one program. Apply is the entry point: it
 * needs the program bound, and compares the program's frameStamp with the frame number to skip
 * work already done. Fog and ambient light are read from RenderSettings at that moment, the rest
 * from the struct, so the struct has to be filled before the frame's first Apply.
 */
#include "engine/render/FrameUniforms.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"
#include "platform/Rendering.h"

namespace {

void ApplyPointLights(const GlProgram& p, const std::vector<PointLight>& points) {
  const int n = std::min(int(points.size()), shaders::kMaxPointLights);
  float pos[4 * shaders::kMaxPointLights], col[3 * shaders::kMaxPointLights];
  for (int i = 0; i < shaders::kMaxPointLights; ++i) {  // unused slots: far away, dark, range 1
    pos[i * 4 + 0] = pos[i * 4 + 1] = pos[i * 4 + 2] = 1e6f;
    pos[i * 4 + 3] = 1;
    col[i * 3 + 0] = col[i * 3 + 1] = col[i * 3 + 2] = 0;
  }
  for (int i = 0; i < n; ++i) {
    pos[i * 4 + 0] = points[i].position.x;
    pos[i * 4 + 1] = points[i].position.y;
    pos[i * 4 + 2] = points[i].position.z;
    pos[i * 4 + 3] = points[i].range;
    col[i * 3 + 0] = points[i].color.x;
    col[i * 3 + 1] = points[i].color.y;
    col[i * 3 + 2] = points[i].color.z;
  }
  // The full arrays are sent whatever n is, so lights left from an earlier frame are overwritten
  // by the dark filler.
  glUniform4fv(p.uPointPos, shaders::kMaxPointLights, pos);
  glUniform3fv(p.uPointColor, shaders::kMaxPointLights, col);
}

/// Fog factor = clamp(x·d + y) · 2^(z·d + w·d²): linear uses x, y; exponential z; squared exponential w.
Vector4 FogParams(const RenderSettings::State& rs) {
  // log2(e): the shader's formula raises 2, so this factor turns e^(-density·d) into the same
  // curve in base 2.
  constexpr float kLog2e = 1.4426950408889634f;
  const float density = std::isfinite(rs.fogDensity) ? rs.fogDensity : 0.f;
  if (rs.fog && rs.fogMode == "Linear") {
    // The factor becomes (end - d) / span: start 10 and end 50 give x = -0.025 and y = 1.25, hence
    // 0.5 at distance 30. The lower bound avoids a division by zero when start and end coincide.
    const float span = std::max(rs.fogEndDistance - rs.fogStartDistance, 1e-4f);
    return {-1.f / span, rs.fogEndDistance / span, 0, 0};
  }
  if (rs.fog && rs.fogMode == "Exponential") return {0, 1, -density * kLog2e, 0};
  if (rs.fog) return {0, 1, 0, -density * density * kLog2e};
  return {0, 1, 0, 0};
}

}  // namespace

// Uniform values stay with a program between binds, so one upload per frame number is enough. A
// value changed after that reaches the program with the next frame number.
void FrameUniforms::Apply(GlProgram& p) const {
  if (p.frameStamp == frame) return;
  p.frameStamp = frame;
  const RenderSettings::State& rs = RenderSettings::state();
  if (p.uViewProj >= 0) glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  if (p.uCamPos >= 0) glUniform3fv(p.uCamPos, 1, glm::value_ptr(camPos));
  if (p.uSunDir >= 0) glUniform3fv(p.uSunDir, 1, glm::value_ptr(sunDir));
  if (p.uSunColor >= 0) glUniform3fv(p.uSunColor, 1, glm::value_ptr(sunColor));
  if (p.uAmbient >= 0) {
    const Vector3 a(rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    glUniform3fv(p.uAmbient, 1, glm::value_ptr(a));
  }
  if (p.uPointPos >= 0) ApplyPointLights(p, points);
  if (p.uFogColor >= 0) {
    const Vector4 c(rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fog ? 1.f : 0.f);
    glUniform4fv(p.uFogColor, 1, glm::value_ptr(c));
  }
  if (p.uFogParams >= 0) {
    const Vector4 f = FogParams(rs);
    glUniform4fv(p.uFogParams, 1, glm::value_ptr(f));
  }
  if (p.uSkyTop >= 0) {
    glUniform3fv(p.uSkyTop, 1, glm::value_ptr(skyTop));
    glUniform3fv(p.uSkyHorizon, 1, glm::value_ptr(skyHorizon));
    glUniform3fv(p.uSkyGround, 1, glm::value_ptr(skyGround));
  }
}
