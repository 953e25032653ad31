/*
 * Turns flat panels, frames and two kinds of text into commands appended to the shared draw list.
 * Block text goes from UTF-8 through a decoder to a glyph table, and each lit run of a glyph row
 * becomes a quad; game-face text is handed over as a single text command in a wide box. Measuring
 * and drawing share the decoder, so alignment and fitting agree with what is drawn. The close
 * control is built from the panel, frame and block text. Y grows downwards throughout.
 */
#include "engine/overlay/OverlayDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/DrawList.h"
#include "platform/Font.h"
#include "platform/Screen.h"

namespace overlay {
namespace {

// One character of the block font: seven rows from top to bottom, each five characters long, where
// '#' is a lit cell. Text reads exactly five columns of seven rows, so a shorter row would be read
// past its end.
struct Glyph {
  char32_t ch;
  std::array<const char*, 7> rows;
};

// clang-format off
constexpr Glyph kGlyphs[] = {
  {U'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
  {U'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
  {U'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
  {U'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
  {U'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
  {U'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
  {U'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
  {U'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
  {U'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
  {U'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
  {U'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
  {U'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
  {U'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
  {U'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
  {U'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
  {U'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
  {U'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
  {U'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
  {U'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
  {U'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
  {U'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
  {U'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
  {U'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
  {U'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
  {U'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
  {U'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
  {U'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
  {U'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
  {U'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
  {U'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
  {U'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
  {U'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
  {U'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
  {U'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
  {U'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
  {U'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
  {U'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
  {U',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
  {U':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
  {U'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
  {U'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
  {U'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
  {U'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
  {U'#', {" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "}},
  {U'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
  {U'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
  {U'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
  {U')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
  {U'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
  {U'%', {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}},
  {U'@', {" ### ", "#   #", "# ###", "# # #", "# ###", "#    ", " ####"}},
  {U'\u2715', {"     ", "#   #", " # # ", "  #  ", " # # ", "#   #", "     "}},  // ✕
  {U'\u25B6', {"#    ", "##   ", "###  ", "#### ", "###  ", "##   ", "#    "}},  // ▶
};
// clang-format on

const Glyph* Find(char32_t ch) {
  // The table holds capitals only, so a to z are folded onto them; other characters are looked up
  // as they are.
  if (ch >= U'a' && ch <= U'z') ch = ch - U'a' + U'A';
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  // The space has no entry either and ends here; Text draws nothing for a null glyph but still
  // moves on by one cell.
  return nullptr;
}

/// Next code point of `s` at `i`; malformed bytes read as one replacement each.
char32_t Next(std::string_view s, size_t& i) {
  // Needs i below the size of s. One byte is consumed before any check, so a loop over malformed
  // text still ends.
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The lead byte's top bits give the number of continuation bytes: 0xE2 shifted right by 4 is 14,
  // so two follow. A stray continuation byte matches no pattern and gives -1.
  int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0) return U'?';
  // Keeps the payload bits of the lead byte. For E2 96 B6 the mask is 0x0F, leaving 2; the loop
  // then makes 0x96 and finally 0x25B6, the triangle in the table.
  char32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so the next call decodes it as a
    // character of its own.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// Counts with the decoder that Text uses, so a malformed byte takes the same room in the measure
// as on screen.
size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    Next(s, i);
    ++n;
  }
  return n;
}

// Corners run from the top left to the top right, bottom right and bottom left.
void Quad(float x, float y, float w, float h, Color c) {
  DrawCommand& d = DrawList::Get().Add();
  d.type = DrawCommand::Quad;
  d.corners[0] = {x, y};
  d.corners[1] = {x + w, y};
  d.corners[2] = {x + w, y + h};
  d.corners[3] = {x, y + h};
  d.color = c;
}

}  // namespace

void Panel(Rect r, Color c) { Quad(r.x, r.y, r.width, r.height, c); }

// The side strips start below the top strip and stop above the bottom one. No corner is covered
// twice, which would show as a denser spot in a translucent colour.
void Frame(Rect r, float t, Color c) {
  Quad(r.x, r.y, r.width, t, c);
  Quad(r.x, r.y + r.height - t, r.width, t, c);
  Quad(r.x, r.y + t, t, r.height - 2 * t, c);
  Quad(r.x + r.width - t, r.y + t, t, r.height - 2 * t, c);
}

// A character takes five cells plus one of gap, and the gap after the last is taken off: four
// characters at pixel 2 give 4 * 6 * 2 - 2 = 46.
float TextWidth(std::string_view s, float pixel) {
  const size_t n = CodePoints(s);
  return n ? float(n) * 6 * pixel - pixel : 0;
}

// Width grows linearly with the cell size, so one measure at size 1 is enough. Ten characters are
// 59 units: with maxWidth 130 and pixel 4 they would need 236, so the result is floor(130 / 59) =
// 2.
float FitPixel(std::string_view s, float maxWidth, float pixel) {
  const float unit = TextWidth(s, 1);
  if (unit <= 0 || unit * pixel <= maxWidth) return pixel;
  return std::max(1.f, std::floor(maxWidth / unit));
}

float Text(std::string_view s, float x, float y, float pixel, int align, Color c) {
  const float w = TextWidth(s, pixel);
  // Callers still get the width when nothing is recorded.
  if (!DrawList::Get().recording()) return w;
  if (align == 1) x -= w * 0.5f;
  else if (align == 2) x -= w;
  float pen = x;
  for (size_t i = 0; i < s.size();) {
    const Glyph* g = Find(Next(s, i));
    if (g) {
      for (int row = 0; row < 7; ++row) {
        // One quad per run of lit cells in the row.
        const char* r = g->rows[row];
        for (int col = 0; col < 5;) {
          if (r[col] != '#') {
            ++col;
            continue;
          }
          // Merging neighbours keeps the command count down: the row "## ##" makes two quads, not
          // four.
          int end = col;
          while (end < 5 && r[end] == '#') ++end;
          Quad(pen + col * pixel, y + row * pixel, (end - col) * pixel, pixel, c);
          col = end;
        }
      }
    }
    pen += 6 * pixel;
  }
  return w;
}

void GameText(std::string_view utf8, float x, float y, float size, int align, Color c) {
  if (utf8.empty() || !DrawList::Get().recording()) return;
  const float span = 1e4f;  // wide enough for any line; the alignment places the text in it
  // Places the box so that its left edge, centre or right edge falls on x. Centred on 200, it runs
  // from -4800 to 5200.
  const float left = align == 0 ? x : align == 1 ? x - span * 0.5f : x - span;
  DrawCommand& d = DrawList::Get().Add();
  d.type = DrawCommand::Text;
  d.corners[0] = {left, y};
  d.corners[1] = {left + span, y};
  d.corners[2] = {left + span, y + size * 1.5f};
  d.corners[3] = {left, y + size * 1.5f};
  d.text.assign(utf8);
  d.font = Font::Bold();
  d.fontSize = size;
  d.alignment = align;
  d.bold = true;
  d.color = c;
}

float FitGameText(std::string_view utf8, float maxWidth, float size) {
  if (!DrawList::Get().recording()) return size;  // only what is drawn needs fitting
  const Font* face = Font::Bold();
  const float wide = face->Measure(utf8, size).x;
  // Scales in proportion to the measured width: 500 wide at size 40 with room for 300 gives 24.
  // The lower limit of 6 wins over fitting, so very long text can still overflow.
  return wide > maxWidth && wide > 0 ? std::max(6.f, std::floor(size * maxWidth / wide)) : size;
}

Rect CloseControlRect() {
  const float w = float(Screen::width());
  const Rect safe = Screen::safeArea();
  // Sizes follow the full screen width, while the position follows the safe area. At 1080 wide the
  // control is 324 by 97.2 with a margin of 32.4; the minimum width of 60 takes over below 200.
  const float cw = std::max(w * 0.3f, 60.f), ch = std::max(w * 0.09f, 24.f), m = w * 0.03f;
  return {safe.x + safe.width - cw - m, safe.y + m, cw, ch};
}

void CloseControl(Rect r, std::string_view label, bool active) {
  Panel(r, active ? Color(0, 0, 0, 0.55f) : Color(0, 0, 0, 0.25f));
  Frame(r, std::max(1.f, r.height * 0.06f), Color(1, 1, 1, active ? 1.f : 0.5f));
  // A glyph is 7 cells high, so a twelfth of the height per cell leaves space above and below. At
  // height 97.2 the cell is 8 and the text 56 high; a long label shrinks further to stay within
  // 90% of the width.
  const float px = FitPixel(label, r.width * 0.9f, std::max(1.f, std::floor(r.height / 12)));
  Text(label, r.x + r.width * 0.5f, r.y + (r.height - 7 * px) * 0.5f, px, 1, Color(1, 1, 1, active ? 1.f : 0.6f));
}

}  // namespace overlay
