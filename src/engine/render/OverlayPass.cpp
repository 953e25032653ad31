/*
 * Turns the frame's draw list into one vertex array and a list of batches, then draws them over
 * the picture. Draw sets the GL state and calls Build, which passes each command to Add; Add works
 * out the scissor, opens a batch when texture or scissor changes, and has Emit append six vertices
 * per quad. The open batch sits in current_ and gets its count in CloseBatch. List order is paint
 * order, so just neighbouring commands merge. Init must run before the first Draw.
 */
#include "engine/render/OverlayPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuCache.h"
#include "platform/Screen.h"

namespace {


/// An upright quad over every pixel of the safe area (and its clip too).
bool CoversSafeArea(const DrawCommand& c, const Rect& safe) {
  // Compared in safe-area coordinates, before the offset into the window. With a safe area of 1080
  // by 2000, a quad from (0, 0) to (1080, 2000) passes and one starting at y = 1 does not.
  const Vector2 tl = c.corners[0], br = c.corners[2];
  const bool upright = c.corners[1].y == tl.y && c.corners[3].x == tl.x;
  const bool clipAll = c.clip.x <= 0 && c.clip.y <= 0 && c.clip.x + c.clip.width >= safe.width &&
                       c.clip.y + c.clip.height >= safe.height;
  return upright && clipAll && tl.x <= 0 && tl.y <= 0 && br.x >= safe.width && br.y >= safe.height;
}

}  // namespace

void OverlayPass::Init() {
  buffer_.Create(sizeof(Vertex), {{2, GL_FLOAT, false, offsetof(Vertex, position)},
                                  {2, GL_FLOAT, false, offsetof(Vertex, uv)},
                                  {4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, rgba)}});
  verts_.reserve(6 * 256);
}

void OverlayPass::CloseBatch() {
  // A batch without vertices is dropped, as when a text lays out to no glyphs.
  if (open_ && verts_.size() > current_.first) {
    current_.count = verts_.size() - current_.first;
    batches_.push_back(current_);
  }
  open_ = false;
}

void OverlayPass::Emit(const Vector2* corners, const Rect& uv, const uint8_t* rgba) {
  // Flips v: a rect with y = 0 and height 0.25 gets v = 1 at corners 0 and 1, and 0.75 at corners
  // 2 and 3.
  const Vector2 t[4] = {{uv.x, 1 - uv.y}, {uv.x + uv.width, 1 - uv.y}, {uv.x + uv.width, 1 - (uv.y + uv.height)},
                        {uv.x, 1 - (uv.y + uv.height)}};
  for (int k : {0, 1, 2, 0, 2, 3}) {
    Vertex v{corners[k], t[k], {}};
    std::memcpy(v.rgba, rgba, 4);
    verts_.push_back(v);
  }
}

void OverlayPass::Add(const DrawCommand& c, const Rect& safe, int width, int height, GpuCache& cache) {
  const bool text = c.type == DrawCommand::Text;
  if (text && (!c.font || c.text.empty())) return;
  const Vector2 origin(safe.x, safe.y);
  const bool dim = !text && !c.texture && CoversSafeArea(c, safe);
  Rect clip(c.clip.x + origin.x, c.clip.y + origin.y, c.clip.width, c.clip.height);
  if (dim) clip = Rect(0, 0, float(width), float(height));
  // Clip rectangle in GL's bottom-left pixels, clamped to the screen.
  const float x0 = std::max(clip.x, 0.f), y0 = std::max(clip.y, 0.f);
  const float x1 = std::min(clip.x + clip.width, float(width)), y1 = std::min(clip.y + clip.height, float(height));
  // Written as a negation so that NaN edges return too. The open batch is left alone, so the
  // commands around a skipped one can still merge.
  if (!(x1 > x0 && y1 > y0)) return;
  // Rounds outwards to keep partly covered pixels: edges 10.4 and 20.2 give sx = 10 and sw = 11. A
  // lower edge at 30 in a height of 100 gives sy = 70.
  const int sx = int(std::floor(x0)), sw = int(std::ceil(x1)) - sx;
  const int sh = int(std::ceil(y1)) - int(std::floor(y0)), sy = height - int(std::ceil(y1));
  const GLuint tex = cache.TextureName(text ? c.font->atlas() : c.texture, false);
  if (!open_ || tex != current_.tex || sx != current_.sx || sy != current_.sy || sw != current_.sw ||
      sh != current_.sh) {
    CloseBatch();
    current_ = Batch{tex, sx, sy, sw, sh, verts_.size(), 0};
    open_ = true;
  }
  const uint8_t rgba[4] = {math::ChannelByte(c.color.r), math::ChannelByte(c.color.g), math::ChannelByte(c.color.b), math::ChannelByte(c.color.a)};
  if (!text) {
    Vector2 placed[4];
    for (int k = 0; k < 4; ++k) placed[k] = c.corners[k] + origin;
    // A flat fill over the whole safe area is a fade or a dialog's dim: it darkens the bands too.
    if (dim) {
      placed[0] = Vector2(0);
      placed[1] = Vector2(width, 0);
      placed[2] = Vector2(width, height);
      placed[3] = Vector2(0, height);
    }
    Emit(placed, c.uv, rgba);
    return;
  }
  LayoutText(c, glyphs_);
  for (GlyphQuad& g : glyphs_) {
    for (Vector2& corner : g.corners) corner += origin;
    Emit(g.corners, g.uv, rgba);
  }
}

void OverlayPass::Build(const DrawList& list, int width, int height, GpuCache& cache) {
  verts_.clear();
  batches_.clear();
  open_ = false;
  // The list counts in safe-area pixels; the window puts the safe area at its place.
  const Rect safe = Screen::safeRectInWindow();
  for (size_t i = 0; i < list.size(); ++i) Add(list[i], safe, width, height, cache);
  CloseBatch();
}

void OverlayPass::Draw(const DrawList& list, int width, int height, GlProgram& program, GpuCache& cache,
                       int& drawCalls) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where GL_SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program.id);
  glUniform2f(program.uScreen, float(width), float(height));
  glUniform1f(program.uAlphaOnly, 0.f);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, cache.samplerClamp());
  buffer_.Bind();
  glEnable(GL_SCISSOR_TEST);
  Build(list, width, height, cache);
  if (!verts_.empty()) {
    buffer_.Upload(verts_.data(), verts_.size() * sizeof(Vertex));
    for (const Batch& b : batches_) {
      glScissor(b.sx, b.sy, b.sw, b.sh);
      glBindTexture(GL_TEXTURE_2D, b.tex);
      glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
      ++drawCalls;
    }
  }
  // A scissor left on would also clip a later glClear. Depth test and culling stay off, so a pass
  // that needs them must enable them.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}
