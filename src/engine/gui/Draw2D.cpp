/*
 * Turns rectangles and text given in a drawing space into commands with screen-space corners, and
 * later turns a text command into one quad per glyph. The two recorders map through the caller's
 * Frame2D and append to the shared DrawList, and do nothing while it is not recording. LayoutText
 * works from the finished command, so the frame and font size stored there must lead it to the
 * same line breaks that were measured.
 */
#include "engine/gui/Draw2D.h"

void RecordQuad(const Frame2D& f, Rect r, const Texture* texture, Rect uv, Color color, const Rect& clip) {
  if (!DrawList::Get().recording()) return;
  // Only a zero extent is dropped; a negative one passes and yields swapped corners.
  if (!(r.width != 0 && r.height != 0) || color.a <= 0) return;
  // One NaN or infinite term spoils the sum, so a single test covers all four.
  if (!std::isfinite(r.x + r.y + r.width + r.height)) return;
  DrawCommand& c = DrawList::Get().Add();
  c.type = DrawCommand::Quad;
  c.corners[0] = f.Map({r.x, r.y});
  c.corners[1] = f.Map({r.x + r.width, r.y});
  c.corners[2] = f.Map({r.x + r.width, r.y + r.height});
  c.corners[3] = f.Map({r.x, r.y + r.height});
  c.uv = uv;
  c.texture = texture;
  c.color = color;
  c.clip = clip;
}

void RecordText(const Frame2D& f, Rect r, std::string_view text, const Font* font, float size, int alignment,
                bool wordWrap, Color color, const Rect& clip) {
  if (!DrawList::Get().recording()) return;  // measuring is the costly part
  if (text.empty() || !font || !(size > 0) || color.a <= 0) return;
  const float screenSize = size * f.scaleY();
  // The negated comparisons also turn away NaN, which fails every comparison.
  if (!(screenSize > 0.05f) || !(f.scaleX() > 1e-6f) || !std::isfinite(screenSize)) return;
  if (alignment < 0 || alignment > 8) alignment = 0;
  const float wrap = wordWrap && r.width > 0 ? r.width : 0.f;
  const Vector2 m = font->Measure(text, size, wrap);
  if (m.y <= 0) return;
  // A wrapped block keeps the full wrap width, so its column shift is 0 here and LayoutText aligns
  // each line instead.
  const float bw = wrap > 0 ? wrap : m.x, bh = m.y;
  // Alignment 5 gives column 2 and row 1: right edge, middle height. An 80 wide block in a 200
  // wide rectangle then moves right by 120.
  const int col = alignment % 3, row = alignment / 3;
  const float bx = r.x + (r.width - bw) * 0.5f * float(col);
  const float by = r.y + (r.height - bh) * 0.5f * float(row);
  DrawCommand& c = DrawList::Get().Add();
  c.type = DrawCommand::Text;
  c.corners[0] = f.Map({bx, by});
  c.corners[1] = f.Map({bx + bw, by});
  c.corners[2] = f.Map({bx + bw, by + bh});
  c.corners[3] = f.Map({bx, by + bh});
  // Every slot gets room for a line of text once, so that texts moving between slots allocate nothing.
  if (c.text.capacity() < 64) c.text.reserve(64);
  c.text.assign(text.data(), text.size());
  c.font = font;
  c.fontSize = screenSize;
  c.alignment = alignment;
  c.wordWrap = wrap > 0;
  c.bold = font == Font::Bold();
  c.color = color;
  c.clip = clip;
}

void LayoutText(const DrawCommand& cmd, std::vector<GlyphQuad>& out) {
  out.clear();
  if (cmd.type != DrawCommand::Text || !cmd.font || cmd.text.empty() || !(cmd.fontSize > 0)) return;
  const Font& font = *cmd.font;
  const Vector2 ex = cmd.corners[1] - cmd.corners[0], ey = cmd.corners[3] - cmd.corners[0];
  const float w = glm::length(ex), h = glm::length(ey);
  if (!(w > 0) || !(h > 0)) return;
  // Unit axes let glyph offsets in pixels follow a rotated frame.
  const Vector2 ux = ex / w, uy = ey / h;
  const float size = cmd.fontSize;
  thread_local std::vector<Font::Line> lines;
  font.BreakLines(cmd.text, size, cmd.wordWrap ? w : 0.f, lines);
  const int col = (cmd.alignment >= 0 && cmd.alignment <= 8 ? cmd.alignment : 0) % 3;
  const float lineHeight = font.LineHeight(size), ascent = font.Ascent(size);
  const std::string_view text = cmd.text;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Font::Line& line = lines[li];
    float pen = (w - line.width) * 0.5f * float(col);
    const float baseline = li * lineHeight + ascent;
    // NextCodepoint moves i past the character it reads, hence no step in the loop header.
    for (size_t i = line.begin; i < line.end;) {
      const uint32_t cp = Font::NextCodepoint(text, i);
      Font::Placed g;
      if (font.Place(cp, size, g)) {
        GlyphQuad q;
        const auto at = [&](float x, float y) { return cmd.corners[0] + ux * (pen + x) + uy * (baseline + y); };
        q.corners[0] = at(g.x0, g.y0);
        q.corners[1] = at(g.x1, g.y0);
        q.corners[2] = at(g.x1, g.y1);
        q.corners[3] = at(g.x0, g.y1);
        q.uv = {g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0};
        out.push_back(q);
      }
      // The pen moves on even when Place yields no quad, which keeps the gap.
      pen += font.Advance(cp, size);
    }
  }
}
