#pragma once
/// Recording quads and text into the frame's draw list, and laying a text command out into glyph quads
/// (what the renderer draws; measuring uses the same layout).
///
/// A Text command's corners frame the laid-out block of text (not the control's rectangle): its top-left
/// corner is corners[0], its lines run along corners[0] → corners[1] and follow each other along
/// corners[0] → corners[3]; `fontSize` is in screen pixels; a `wordWrap` command wraps at the frame's width;
/// each line is placed inside the frame by the alignment's column.
#include <string_view>
#include <vector>

#include "engine/DrawList.h"
#include "platform/Font.h"
#include "platform/Math.h"

/// A 2D affine map from a drawing space (y down) to screen pixels.
struct Frame2D {
  Vector2 origin{0, 0}, ax{1, 0}, ay{0, 1};
  Vector2 Map(Vector2 p) const { return origin + ax * p.x + ay * p.y; }
  /// Screen pixels per unit down the y axis (how text scales).
  float scaleY() const { return glm::length(ay); }
  float scaleX() const { return glm::length(ax); }
};

inline constexpr Rect kNoClip{0, 0, 1e9f, 1e9f};

/// A textured (or, with no texture, flat) quad over `r` of the drawing space; `uv` in 0 … 1, v from the top
/// (a negative extent mirrors).
void RecordQuad(const Frame2D& f, Rect r, const Texture* texture, Rect uv, Color color, const Rect& clip = kNoClip);
/// Text laid out in `r` of the drawing space by `alignment` (0 … 8); `size` in drawing units. Empty text
/// records nothing.
void RecordText(const Frame2D& f, Rect r, std::string_view text, const Font* font, float size, int alignment,
                bool wordWrap, Color color, const Rect& clip = kNoClip);

/// One glyph of a laid-out text command: screen corners (top-left, top-right, bottom-right, bottom-left) and
/// the atlas rectangle.
struct GlyphQuad {
  Vector2 corners[4];
  Rect uv;
};
/// Lays out a Text command into glyph quads (atlas: `cmd.font->atlas()`); reuses `out`'s storage.
void LayoutText(const DrawCommand& cmd, std::vector<GlyphQuad>& out);

/// Every textured quad a command stands for: a Quad command itself, a Text command's glyphs (on its font's
/// atlas). `fn(const Vector2 corners[4], Rect uv, const Texture* texture)`; `scratch` is reused.
template <class Fn>
void ForEachQuad(const DrawCommand& cmd, std::vector<GlyphQuad>& scratch, Fn&& fn) {
  if (cmd.type == DrawCommand::Quad) {
    fn(cmd.corners, cmd.uv, cmd.texture);
    return;
  }
  if (!cmd.font) return;
  LayoutText(cmd, scratch);
  for (const GlyphQuad& g : scratch) fn(g.corners, g.uv, cmd.font->atlas());
}
