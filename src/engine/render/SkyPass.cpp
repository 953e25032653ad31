/*
 * Draws the sky grid at the far plane, leaving out the cells that opaque surfaces hide. SetColors
 * puts the sky's colours into the frame, and Draw passes that frame to the program, so SetColors
 * has to come first; the rectangles must be in cover() by then too. Init needs a current GL
 * context and must precede Draw.
 */
#include "engine/render/SkyPass.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/FrameUniforms.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Shaders.h"
#include "platform/Rendering.h"

namespace {
Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }
}  // namespace

SkyPass::~SkyPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SkyPass::Init() { glGenVertexArrays(1, &vao_); }

bool SkyPass::SetColors(const Camera& cam, FrameUniforms& frame) {
  const Material* sky = RenderSettings::skybox();
  const bool drawSky = sky && cam.clearFlags == "Skybox";
  if (drawSky) {
    frame.skyTop = Rgb(sky->HasColor("_TopColor") ? sky->GetColor("_TopColor") : sky->color);
    // Missing colours derive from the others: a top of (0.2, 0.4, 0.8) gives a horizon of (0.56,
    // 0.67, 0.89).
    frame.skyHorizon =
        sky->HasColor("_HorizonColor") ? Rgb(sky->GetColor("_HorizonColor")) : glm::mix(frame.skyTop, Vector3(1), 0.45f);
    frame.skyGround = sky->HasColor("_GroundColor") ? Rgb(sky->GetColor("_GroundColor")) : frame.skyHorizon * 0.55f;
  } else {
    frame.skyTop = frame.skyHorizon = frame.skyGround = Rgb(cam.backgroundColor);
  }
  return drawSky && !cam.orthographic;
}

void SkyPass::Draw(const FrameUniforms& frame, GlProgram& program, GpuCache& cache, int& drawCalls) {
  constexpr int kCells = shaders::kSkyColumns * shaders::kSkyRows;
  GLint first[kCells];
  GLsizei count[kCells];
  const int runs = cover_.VisibleRuns(frame.viewProj, shaders::kSkyColumns, shaders::kSkyRows, first, count);
  if (runs == 0) return;
  for (int i = 0; i < runs; ++i) {  // two triangles a cell
    // Cells become vertices: a run of 3 cells from cell 5 starts at vertex 30 and has 18.
    first[i] *= 6;
    count[i] *= 6;
  }
  glUseProgram(program.id);
  frame.Apply(program);
  // Direction only: the sky does not move with the camera.
  const Matrix4 invViewProj = glm::inverse(frame.viewProj);
  glUniformMatrix4fv(program.uInvViewProj, 1, GL_FALSE, glm::value_ptr(invViewProj));
  const Material* sky = RenderSettings::skybox();
  const Texture* tex = sky ? sky->mainTexture() : nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache.TextureName(tex, true));
  glBindSampler(0, cache.samplerRepeat());
  glUniform1f(program.uHasTex, tex ? 1.f : 0.f);
  // The sky's depth equals the cleared depth of 1, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // The array has no attributes, but a core profile refuses to draw without one bound.
  glBindVertexArray(vao_);
  glMultiDrawArrays(GL_TRIANGLES, first, count, runs);
  ++drawCalls;
  glBindVertexArray(0);
  // Depth clears obey this mask as well, so it has to be on again before the next one.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}
