/*
 * Turns a 3D text into world-space quads, six vertices a glyph, appended to the caller's list.
 * AppendTextQuads settles font, size, scale, anchor and colour, has the font break the text into
 * `lines`, and passes the result to AppendGlyphs, which walks the lines with a pen and maps the
 * glyph corners through `world`. The outline comes from the same layout run eight times with small
 * offsets before the letters, so the order in `out` is also the painting order.
 */
#include "engine/render/SceneText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {


/// The glyphs of the broken lines, moved by `offset` font pixels, in one colour.
template <class World>
void AppendGlyphs(std::string_view text, const std::vector<Font::Line>& lines, const Font& font, float size,
                  float bw, int align, Vector2 offset, const World& world, const uint8_t rgba[4],
                  std::vector<BillboardVertex>& out) {
  const float lineHeight = font.LineHeight(size), ascent = font.Ascent(size);
  for (size_t li = 0; li < lines.size(); ++li) {
    const Font::Line& line = lines[li];
    float pen = (bw - line.width) * 0.5f * float(align) + offset.x;
    const float baseline = float(li) * lineHeight + ascent + offset.y;
    for (size_t i = line.begin; i < line.end;) {
      const uint32_t cp = Font::NextCodepoint(text, i);
      Font::Placed g;
      if (font.Place(cp, size, g)) {
        const Vector3 p0 = world(pen + g.x0, baseline + g.y1), p1 = world(pen + g.x1, baseline + g.y1);
        const Vector3 p2 = world(pen + g.x1, baseline + g.y0), p3 = world(pen + g.x0, baseline + g.y0);
        const BillboardVertex v[6] = {{p0, {g.u0, 1 - g.v1}, {}}, {p1, {g.u1, 1 - g.v1}, {}}, {p2, {g.u1, 1 - g.v0}, {}},
                                      {p0, {g.u0, 1 - g.v1}, {}}, {p2, {g.u1, 1 - g.v0}, {}}, {p3, {g.u0, 1 - g.v0}, {}}};
        for (BillboardVertex x : v) {
          std::memcpy(x.rgba, rgba, 4);
          out.push_back(x);
        }
      }
      // The pen moves on even when there is no glyph to place, so such characters still take up
      // their width.
      pen += font.Advance(cp, size);
    }
  }
}

}  // namespace

void AppendTextQuads(const SceneText& item, std::vector<Font::Line>& lines, std::vector<BillboardVertex>& out) {
  const TextMesh& tm = *item.text;
  const Font& font = tm.font ? *tm.font : *Font::Default();
  const float size = tm.fontSize > 0 ? float(tm.fontSize) : 13.f;
  const float scale = tm.characterSize * 0.1f;  // world units per pixel of the font size
  // The negated test also catches NaN; a zero or endless scale would give quads without a usable
  // size.
  if (!(std::abs(scale) > 0) || !std::isfinite(scale)) return;
  font.BreakLines(tm.text, size, 0, lines);
  float bw = 0;
  for (const Font::Line& l : lines) bw = std::max(bw, l.width);
  const float bh = font.LineHeight(size) * float(lines.size());
  const std::string& a = tm.anchor;
  const int row = a.rfind("Upper", 0) == 0 ? 0 : a.rfind("Lower", 0) == 0 ? 2 : 1;
  const int col = a.find("Left") != std::string::npos ? 0 : a.find("Right") != std::string::npos ? 2 : 1;
  const int align = tm.alignment == "Left" ? 0 : tm.alignment == "Right" ? 2 : 1;
  // "LowerRight" gives col 2 and row 2: the block shifts by its whole width and height, which puts
  // the object's origin at its bottom right corner. A centred anchor shifts by half.
  const float ox = -bw * 0.5f * float(col), oy = -bh * 0.5f * float(row);
  const Color c(tm.color.r * item.tint.r, tm.color.g * item.tint.g, tm.color.b * item.tint.b, tm.color.a * item.tint.a);
  if (c.a <= 0.002f) return;
  // Layout runs x right, y down; the object's x-y plane has y up.
  auto world = [&](float x, float y) { return Vector3(item.model * Vector4((ox + x) * scale, -(oy + y) * scale, 0, 1)); };
  const Color& rim = tm.outlineColor;
  // The rim fades along with its text: a rim alpha of 0.5 on a text at 0.5 gives 0.25.
  const float rimAlpha = rim.a * c.a;
  // The rim: the letters drawn dark at eight offsets around their place, before the letters themselves.
  const float r = size * 0.09f;
  // 0.7 is close to 1/√2, so the diagonal copies lie about as far out as the straight ones.
  const Vector2 rimOffsets[8] = {{-r, 0}, {r, 0}, {0, -r}, {0, r}, {-0.7f * r, -0.7f * r}, {0.7f * r, -0.7f * r},
                                 {-0.7f * r, 0.7f * r}, {0.7f * r, 0.7f * r}};
  if (rimAlpha > 0.002f) {
    const uint8_t dark[4] = {math::ChannelByte(rim.r), math::ChannelByte(rim.g), math::ChannelByte(rim.b), math::ChannelByte(rimAlpha)};
    for (const Vector2& o : rimOffsets) AppendGlyphs(tm.text, lines, font, size, bw, align, o, world, dark, out);
  }
  const uint8_t rgba[4] = {math::ChannelByte(c.r), math::ChannelByte(c.g), math::ChannelByte(c.b), math::ChannelByte(c.a)};
  AppendGlyphs(tm.text, lines, font, size, bw, align, Vector2(0), world, rgba, out);
}
