/*
 * Runs a frame from scene to pixels. DrawScene sets up the camera values in frame_, has Collect
 * fill the item lists, then draws opaque items, sky, blended items, billboards and layered items
 * in that order, because the later steps rely on the depth and colour the earlier ones left. The
 * mesh lists go through DrawItems, which changes GL state just where neighbouring items differ, so
 * sorting decides its cost. DrawOverlay and ReadPixels work on what is already in the frame
 * buffer.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/DrawList.h"
#include "engine/render/Shaders.h"
#include "platform/Mesh.h"
#include "platform/Screen.h"
#include "platform/Texture.h"

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Stops at the first failure, before the cache and the passes are set up, so a renderer whose Init
// returned false must not draw.
bool GlRenderer::Init(std::string& error) {
  // The programs every screen uses; the lit ones follow when a frame first needs them.
  if (!programs_.Init(error)) return false;
  cache_.Init();
  sky_.Init();
  billboards_.Init();
  overlay_.Init();
  opaque_.reserve(256);
  blended_.reserve(64);
  layered_.reserve(16);
  frame_.points.reserve(16);
  emitters_.reserve(16);
  return true;
}

Matrix4 GlRenderer::SafeAreaToWindow() {
  // The camera frames the safe area; the window around it shows more of the same view (the same
  // vertical field of view on a pillarboxed screen), never a stretched one.
  const Rect safe = Screen::safeRectInWindow();
  const float ww = float(Screen::windowWidth()), wh = float(Screen::windowHeight());
  // The window rectangle counts y downwards and clip space upwards, hence the reversed sign. A
  // 1600 × 900 safe area at (300, 0) in a 2000 × 1000 window gives the scales 0.8 and 0.9 and the
  // centre (0.1, 0.1).
  const Vector2 centre((safe.x + safe.width * 0.5f) / ww * 2 - 1, 1 - (safe.y + safe.height * 0.5f) / wh * 2);
  Matrix4 m(1);
  m[0][0] = safe.width / ww;
  m[1][1] = safe.height / wh;
  // The fourth column is multiplied by clip-space w, so after the perspective divide the shift is
  // the same at every depth.
  m[3][0] = centre.x;
  m[3][1] = centre.y;
  return m;
}

void GlRenderer::ApplyWetLook(const GlProgram& p, Color reflect) const {
  // What the pixels of a glossy surface share, worked out once for the draw.
  const float wet = reflect.a;
  // The alpha of `reflect` drives these: with 0.4 and a sun colour of length 1 they come to 0.55,
  // 1.3 and 0.24.
  glUniform3f(p.uGloss, glm::length(frame_.sunColor) * (0.15f + wet), 0.3f + 2.5f * wet, 0.6f * wet);
  const RenderSettings::State& rs = RenderSettings::state();
  const Vector3 fog(rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  const Vector3 tint = Vector3(reflect.r, reflect.g, reflect.b) * 1.4f;
  // With fog on, the reflected horizon takes the fog's colour instead of the sky's.
  const Vector3 horizon = rs.fog ? fog : frame_.skyHorizon;
  glUniform3fv(p.uWetHorizon, 1, glm::value_ptr(horizon * tint));
  glUniform3fv(p.uWetTop, 1, glm::value_ptr(frame_.skyTop * tint));
}

// Draws the items in the order given, remembering the last state set. The memory starts afresh
// with each call, as other passes change GL state in between.
void GlRenderer::DrawItems(const std::vector<DrawItem>& items) {
  GlProgram* prog = nullptr;
  // Start values that no real item has, so the first item sets its state in full.
  GLuint t0 = ~0u, t1 = ~0u;
  int mesh = -1;
  int cull = -1, front = -1;
  for (const DrawItem& it : items) {
    if (it.program != prog) {
      prog = it.program;
      glUseProgram(prog->id);
      // Has to follow glUseProgram, since the uniform calls act on the program in use.
      frame_.Apply(*prog);
    }
    if (it.tex0 != t0) {
      t0 = it.tex0;
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, t0);
    }
    // Bound for each item, because two items can share a texture and differ in wrapping. A sampler
    // object overrides the texture's own filter and wrap settings.
    glBindSampler(0, it.repeat0 ? cache_.samplerRepeat() : cache_.samplerClamp());
    if (it.tex1 && it.tex1 != t1) {
      t1 = it.tex1;
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, t1);
      // Unit 0 is made active again, so that texture binds elsewhere do not land on the normal
      // map's unit.
      glActiveTexture(GL_TEXTURE0);
    }
    if (it.tex1) glBindSampler(1, cache_.normalSampler(it.repeat1));
    const GpuCache::MeshBuffers& g = cache_.mesh(it.mesh);
    if (it.mesh != mesh) {
      mesh = it.mesh;
      glBindVertexArray(g.vao);
    }
    if (int(!it.twoSided) != cull) {
      cull = !it.twoSided;
      if (cull) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    // `flip` makes clockwise triangles the front ones; without it, culling would remove the wrong
    // side of such an item.
    if (int(it.flip) != front) {
      front = it.flip;
      glFrontFace(front ? GL_CW : GL_CCW);
    }
    glUniformMatrix4fv(prog->uModel, 1, GL_FALSE, glm::value_ptr(it.model));
    glUniformMatrix3fv(prog->uNormalMat, 1, GL_FALSE, glm::value_ptr(it.normalMat));
    glUniform4f(prog->uColor, it.color.r, it.color.g, it.color.b, it.color.a);
    glUniform4fv(prog->uMainST, 1, glm::value_ptr(it.mainST));
    if (prog->uBumpST >= 0) glUniform4fv(prog->uBumpST, 1, glm::value_ptr(it.bumpST));
    if (prog->uGloss >= 0) ApplyWetLook(*prog, it.reflect);
    stats_.vertices += int(g.owner ? g.owner->vertices.size() : 0);
    if (g.indexed) glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    else glDrawArrays(GL_TRIANGLES, 0, g.count);
    ++stats_.drawCalls;
  }
  glFrontFace(GL_CCW);
  // Unbinding keeps later element-buffer binds from being recorded in the last mesh's vertex
  // array.
  glBindVertexArray(0);
}

void GlRenderer::DrawOpaque() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Near to far in coarse depth bands; within a band by program, textures and mesh to save state changes.
  for (DrawItem& it : opaque_) it.band = int(it.depth / 8.f);
  // Depths 3 and 7 share band 0 and 8.5 falls in band 1. Near bands first lets the depth test
  // reject hidden pixels early; programs compare by address, which is enough to group them.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.band != b.band) return a.band < b.band;
    if (a.program != b.program) return a.program < b.program;
    if (a.tex0 != b.tex0) return a.tex0 < b.tex0;
    if (a.tex1 != b.tex1) return a.tex1 < b.tex1;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.depth < b.depth;
  });
  DrawItems(opaque_);
}

void GlRenderer::DrawBlendedAndLayered(const Camera& cam) {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are tested against the opaque depth but do not write theirs, so they cannot
  // hide one another; the far-to-near sort within an `order` makes them blend correctly.
  glDepthMask(GL_FALSE);
  std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;
  });
  DrawItems(blended_);

  billboards_.Draw(cam, emitters_, texts_, frame_, *programs_.particle(), cache_, stats_.particles, stats_.drawCalls);

  if (!layered_.empty()) {
    // Layers other than "Default" go over the world: their own depth only.
    glDepthMask(GL_TRUE);
    // glClear respects the depth mask, so writing has to be on again before this. The billboards
    // are drawn by now, so losing the world's depth does them no harm.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Stable, so items with equal order and depth keep the sequence in which they were collected
    // and do not flicker between frames.
    std::stable_sort(layered_.begin(), layered_.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.order != b.order) return a.order < b.order;
      return a.depth > b.depth;
    });
    DrawItems(layered_);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawScene(Scene& scene, int width, int height) {
  cache_.BeginFrame();
  // A new number makes the programs' stamps out of date, so Apply uploads this frame's values.
  frame_.frame = cache_.frame();
  stats_ = Stats();
  glViewport(0, 0, width, height);
  // Clearing obeys the scissor test and the write masks, so state left by an earlier pass would
  // leave parts of the old picture.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  Camera* cam = Camera::main();
  // Without a camera the frame is plain black with zeroed stats, and the 2D layer can still be
  // drawn over it.
  if (!cam) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Read from right to left: world to camera, camera to the safe area's clip space, then to the
  // window's.
  frame_.viewProj = SafeAreaToWindow() * cam->projectionMatrix() * cam->worldToCameraMatrix();
  frame_.camPos = cam->transform().position();
  const bool drawSky = SkyPass::SetColors(*cam, frame_);

  Collect(scene, *cam);

  const Color bg = cam->backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawOpaque();
  if (drawSky) sky_.Draw(frame_, *programs_.sky(), cache_, stats_.drawCalls);
  DrawBlendedAndLayered(*cam);
}

// Adds to the stats that DrawScene resets, so it belongs after DrawScene in a frame.
void GlRenderer::DrawOverlay(const DrawList& list, int width, int height) {
  overlay_.Draw(list, width, height, *programs_.overlay(), cache_, stats_.drawCalls);
}

void GlRenderer::ReadPixels(Texture& into, int width, int height) {
  if (into.width() != width || into.height() != height) into.Resize(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into.mutablePixels().data());
  std::vector<uint8_t>& px = into.mutablePixels();
  // Starts at the fourth byte and steps by one RGBA pixel, replacing whatever alpha the drawing
  // left.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  into.Apply();
}
