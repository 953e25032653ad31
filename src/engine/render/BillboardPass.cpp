/*
 * Builds particles and 3D texts as world-space triangles on the CPU and draws them in batches that
 * share one vertex buffer. Draw empties the vertex list, appends emitters and then texts, and
 * notes for each batch its texture, blending and range in the list. Submit uploads the list once
 * and draws the ranges in the order they were noted, so that order decides what covers what. Init
 * has to create the buffer before the first Draw.
 */
#include "engine/render/BillboardPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/render/FrameUniforms.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuCache.h"
#include "platform/GameObject.h"

void BillboardPass::Init() {
  // The colour bytes are normalized: 255 reaches the shader as 1.0.
  buffer_.Create(sizeof(BillboardVertex), {{3, GL_FLOAT, false, offsetof(BillboardVertex, position)},
                                           {2, GL_FLOAT, false, offsetof(BillboardVertex, uv)},
                                           {4, GL_UNSIGNED_BYTE, true, offsetof(BillboardVertex, rgba)}});
  verts_.reserve(6 * 2048);
}

void BillboardPass::AppendParticles(const ParticleSystem& ps, const Camera& cam) {
  const Quaternion camRot = cam.transform().rotation();
  const Vector3 right = camRot * Vector3(1, 0, 0), up = camRot * Vector3(0, 1, 0);
  // ax and ay are half extents: the quad reaches from c - ax - ay to c + ax + ay, as two triangles
  // sharing the diagonal p0 to p2.
  auto quad = [&](Vector3 c, Vector3 ax, Vector3 ay, Color col) {
    uint8_t rgba[4] = {math::ChannelByte(col.r), math::ChannelByte(col.g), math::ChannelByte(col.b), math::ChannelByte(col.a)};
    const Vector3 p0 = c - ax - ay, p1 = c + ax - ay, p2 = c + ax + ay, p3 = c - ax + ay;
    const BillboardVertex v[6] = {{p0, {0, 0}, {}}, {p1, {1, 0}, {}}, {p2, {1, 1}, {}},
                                  {p0, {0, 0}, {}}, {p2, {1, 1}, {}}, {p3, {0, 1}, {}}};
    for (BillboardVertex x : v) {
      std::memcpy(x.rgba, rgba, 4);
      verts_.push_back(x);
    }
  };
  const std::string& kind = ps.kind;
  const bool rain = kind == "Rain", sparks = kind == "Sparks", halo = kind == "Halo", confetti = kind == "Confetti";
  for (const Particle& p : ps.particles) {
    // The share of its life the particle has spent, 0 at birth and 1 at the end; the fades and
    // sizes below build on it.
    const float t = p.age / p.lifetime;
    Color c = p.color;
    if (rain) {
      // A streak along the fall, as wide as the particle, long as its last 1/30 s of travel.
      const Vector3 along = p.velocity * (1.f / 30.f);
      // Perpendicular to both the fall and the line to the camera, so the streak shows its full
      // width from wherever it is seen.
      Vector3 side = glm::cross(along, cam.transform().position() - p.position);
      side = math::Normalized(side) * (p.size * 0.5f);
      c.a *= std::min(1.f, t * 8.f);
      quad(p.position, side, along * 0.5f, c);
    } else if (sparks) {
      const float s = p.size * 0.5f * (1 - t);
      c.a *= 1 - t;
      const Vector3 along = p.velocity * 0.02f;
      // Both axes lean along the velocity, which skews the square into a sliver pointing where the
      // spark flies; its own size shrinks to nothing at t = 1.
      quad(p.position, right * s + along * 0.3f, up * s + along, c);
    } else if (halo) {
      const float pulse = 0.8f + 0.2f * std::sin((p.age + p.seed) * 12.f);
      // The pulse swings between 0.6 and 1, its phase shifted by the seed, while the base size
      // grows from 0.6 to 1.4 times over the life.
      const float s = p.size * 0.5f * pulse * (0.6f + 0.8f * t);
      c.a *= std::sin(t * 3.14159f);
      quad(p.position, right * s, up * s, c);
    } else if (confetti) {
      const float s = p.size * 0.5f;
      const float cs = std::cos(p.spin), sn = std::sin(p.spin);
      // The width shrinks to zero and opens again as the spin advances, so a flat quad looks like
      // a tumbling flake.
      const Vector3 ax = (right * cs + up * sn) * s * std::abs(std::sin(p.spin * 0.7f + p.seed * 3));
      const Vector3 ay = (up * cs - right * sn) * s;
      c.a *= std::min(1.f, (1 - t) * 4);
      quad(p.position, ax, ay, c);
    } else {
      const float s = p.size * 0.5f * (1 + 1.6f * t);
      // Full strength is reached after a tenth of the life, then the square takes over: at t = 0.5
      // a quarter of the alpha is left.
      c.a *= std::min(1.f, t * 10.f) * (1 - t) * (1 - t);
      if (c.a < 0.01f) continue;
      quad(p.position, right * s, up * s, c);
    }
  }
}

void BillboardPass::Draw(const Camera& cam, const std::vector<ParticleSystem*>& emitters,
                         const std::vector<SceneText>& texts, const FrameUniforms& frame, GlProgram& program,
                         GpuCache& cache, int& particles, int& drawCalls) {
  verts_.clear();
  Batch batches[kMaxBatches];
  int nb = 0;
  for (const ParticleSystem* ps : emitters) {
    if (ps->particles.empty() || nb == kMaxEmitterBatches) continue;
    const std::string& kind = ps->kind;
    const uint32_t tex = kind == "Rain" ? cache.streak() : kind == "Confetti" ? cache.flake() : cache.softDot();
    Batch b{tex, kind == "Sparks" || kind == "Halo", verts_.size(), 0};
    AppendParticles(*ps, cam);
    // Measured from the list, not from the particle count, because particles that are too faint
    // add no vertices.
    b.count = verts_.size() - b.first;
    particles += int(ps->particles.size());
    batches[nb++] = b;
  }
  // 3D texts after the particles, those of other sorting layers last and over everything.
  for (int pass = 0; pass < 2; ++pass)
    for (const SceneText& t : texts) {
      if (t.onTop != (pass == 1) || nb == kMaxBatches) continue;
      const Font* font = t.text->font ? t.text->font : Font::Default();
      if (!font) continue;
      Batch b{cache.TextureName(font->atlas(), false), false, verts_.size(), 0, t.onTop};
      AppendTextQuads(t, lines_, verts_);
      b.count = verts_.size() - b.first;
      if (b.count) batches[nb++] = b;
    }
  if (!verts_.empty()) Submit(batches, nb, frame, program, cache, drawCalls);
}

void BillboardPass::Submit(const Batch* batches, int count, const FrameUniforms& frame, GlProgram& program,
                           GpuCache& cache, int& drawCalls) {
  buffer_.Bind();
  buffer_.Upload(verts_.data(), verts_.size() * sizeof(BillboardVertex));
  glUseProgram(program.id);
  frame.Apply(program);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, cache.samplerClamp());
  for (int i = 0; i < count; ++i) {
    const Batch& b = batches[i];
    glBindTexture(GL_TEXTURE_2D, b.tex);
    // Not switched back on inside the loop: this relies on Draw placing the onTop batches last.
    if (b.onTop) glDisable(GL_DEPTH_TEST);
    // Additive batches add light to the colour and leave the target's alpha as it was; the others
    // cover what is behind them in both.
    if (b.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++drawCalls;
  }
  glEnable(GL_DEPTH_TEST);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(0);
}
