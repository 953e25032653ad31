/*
 * Builds text faces and lays text out with them. A face comes from a font file through FontFace,
 * or from the bitmap table below when that fails, and both ways end in the same form: advances in
 * em, bakes indexed by IndexOf, and one atlas made by FontBuilder::Upload. Measuring and line
 * breaking use only the advances, while Place picks a bake and scales its glyph rectangle to the
 * wanted size. Advances must be filled before the glyphs are baked, since BakeFace skips a glyph
 * whose advance is zero.
 */
#include "platform/Font.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/Assets.h"
#include "platform/FontFace.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

// Code points every face bakes: printable ASCII, Latin-1 and a handful of typographic marks.
constexpr uint32_t kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                0x2190, 0x2192, 0x2191, 0x2193, 0x20AC, 0x2605, 0xFFFD};
// Codes 32 to 126, 95 in all; 127 is a control code.
constexpr int kAsciiCount = 127 - 32;
// Codes 160 to 255, 96 in all; the range 128 to 159 holds control codes and is left out.
constexpr int kLatinCount = 256 - 160;
constexpr int kExtraCount = int(sizeof(kExtras) / sizeof(kExtras[0]));
// 95 + 96 + 15 = 206 glyphs, the length of the advance table and of each bake's arrays.
constexpr int kGlyphCount = kAsciiCount + kLatinCount + kExtraCount;

/// Index of a code point in the baked set, or −1.
int IndexOf(uint32_t cp) {
  // The three ranges lie one after another: 'A' (65) gives 33, U+00E9 (233) gives 95 + 73 = 168,
  // and the first extra gives 191.
  if (cp >= 32 && cp < 127) return int(cp - 32);
  if (cp >= 160 && cp < 256) return kAsciiCount + int(cp - 160);
  for (int i = 0; i < kExtraCount; ++i)
    if (kExtras[i] == cp) return kAsciiCount + kLatinCount + i;
  return -1;
}
// The inverse of IndexOf, so both must change together. The index must be within 0 … kGlyphCount −
// 1, as it is not checked: 168 gives 160 + 168 − 95 = 233.
uint32_t CodepointAt(int index) {
  if (index < kAsciiCount) return uint32_t(32 + index);
  if (index < kAsciiCount + kLatinCount) return uint32_t(160 + index - kAsciiCount);
  return kExtras[index - kAsciiCount - kLatinCount];
}

// The built-in face: 5 × 7 cells, '#' set, rows from the top; lower case draws as upper case.
constexpr const char* kBitmap[kAsciiCount] = {
    "..................................."                                   /*   */,
    "..#....#....#....#....#.........#.."                                   /* ! */,
    ".#.#..#.#.........................."                                   /* " */,
    ".#.#..#.#.#####.#.#.#####.#.#..#.#."                                   /* # */,
    "..#...#####.#...###...#.#####...#.."                                  /* $ */,
    "##...##..#...#...#...#...#..##...##"                                   /* % */,
    ".##..#..#.#.#...#...#.#.##..#..##.#"                                   /* & */,
    "..#....#..........................."                                   /* ' */,
    "...#...#...#....#....#.....#.....#."                                   /* ( */,
    ".#.....#.....#....#....#...#...#..."                                   /* ) */,
    ".......#..#.#.#.###.#.#.#..#......."                                   /* * */,
    ".......#....#..#####..#....#......."                                   /* + */,
    "...........................#...#..."                                   /* , */,
    "...............#####..............."                                   /* - */,
    "..........................##...##.."                                   /* . */,
    ".........#...#...#...#...#........."                                   /* / */,
    ".###.#...##..###.#.###..##...#.###."                                   /* 0 */,
    "..#...##....#....#....#....#...###."                                   /* 1 */,
    ".###.#...#....#...#...#...#...#####"                                   /* 2 */,
    "#####...#...#.....#.....##...#.###."                                    /* 3 */,
    "...#...##..#.#.#..#.#####...#....#."                                   /* 4 */,
    "######....####.....#....##...#.###."                                   /* 5 */,
    "..##..#...#....####.#...##...#.###."                                   /* 6 */,
    "#####....#...#...#...#....#....#..."                                   /* 7 */,
    ".###.#...##...#.###.#...##...#.###."                                   /* 8 */,
    ".###.#...##...#.####....#...#..##.."                                   /* 9 */,
    "......##...##.......##...##........"                                   /* : */,
    "......##...##.......##....#...#...."                                   /* ; */,
    "...#...#...#...#.....#.....#.....#."                                   /* < */,
    "..........#####.....#####.........."                                   /* = */,
    ".#.....#.....#.....#...#...#...#..."                                   /* > */,
    ".###.#...#....#...#...#.........#.."                                   /* ? */,
    ".###.#...#....#.##.##.#.##.#.#.###."                                   /* @ */,
    ".###.#...##...#######...##...##...#"                                   /* A */,
    "####.#...##...#####.#...##...#####."                                   /* B */,
    ".###.#...##....#....#....#...#.###."                                   /* C */,
    "###..#..#.#...##...##...##..#.###.."                                   /* D */,
    "######....#....####.#....#....#####"                                   /* E */,
    "######....#....####.#....#....#...."                                   /* F */,
    ".###.#...##....#.####...##...#.####"                                   /* G */,
    "#...##...##...#######...##...##...#"                                   /* H */,
    ".###...#....#....#....#....#...###."                                   /* I */,
    "..###...#....#....#....#.#..#..##.."                                   /* J */,
    "#...##..#.#.#..##...#.#..#..#.#...#"                                   /* K */,
    "#....#....#....#....#....#....#####"                                   /* L */,
    "#...###.###.#.##.#.##...##...##...#"                                   /* M */,
    "#...##...###..##.#.##..###...##...#"                                   /* N */,
    ".###.#...##...##...##...##...#.###."                                   /* O */,
    "####.#...##...#####.#....#....#...."                                   /* P */,
    ".###.#...##...##...##.#.##..#..##.#"                                   /* Q */,
    "####.#...##...#####.#.#..#..#.#...#"                                   /* R */,
    ".#####....#.....###.....#....#####."                                   /* S */,
    "#####..#....#....#....#....#....#.."                                   /* T */,
    "#...##...##...##...##...##...#.###."                                   /* U */,
    "#...##...##...##...##...#.#.#...#.."                                   /* V */,
    "#...##...##...##.#.##.#.##.#.#.#.#."                                   /* W */,
    "#...##...#.#.#...#...#.#.#...##...#"                                   /* X */,
    "#...##...#.#.#...#....#....#....#.."                                   /* Y */,
    "#####....#...#...#...#...#....#####"                                   /* Z */,
    ".###..#....#....#....#....#....###."                                   /* [ */,
    ".....#.....#.....#.....#.....#....."                                   /* \ */,
    ".###....#....#....#....#....#..###."                                   /* ] */,
    "..#...#.#.#...#...................."                                   /* ^ */,
    "..............................#####"                                   /* _ */,
    ".#.....#..........................."                                   /* ` */,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr,                                                       /* a … z: as A … Z */
    "...#...#....#...#.....#....#.....#."                                   /* { */,
    "..#....#....#....#....#....#....#.."                                   /* | */,
    ".#.....#....#.....#...#....#...#..."                                   /* } */,
    "...........#...#.#.#...#..........."                                   /* ~ */,
};
// Each cell becomes a 4 × 4 block of pixels, so a regular glyph is 20 × 28 pixels in the atlas.
constexpr int kCellW = 5, kCellH = 7, kBitmapScale = 4;

// Always returns a pattern of 35 cells. Code points beyond ASCII get the pattern of '?', which is
// therefore what the built-in face shows for accented letters and the typographic marks.
const char* BitmapRows(uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
  if (cp < 32 || cp >= 127) return kBitmap['?' - 32];
  const char* rows = kBitmap[cp - 32];
  // BuiltIn reads 35 characters without checking, so a null entry or one of another length is
  // replaced by '?'.
  return rows && std::strlen(rows) == size_t(kCellW * kCellH) ? rows : kBitmap['?' - 32];
}

}  // namespace

/// One pixel size baked into the atlas.
struct Font::Bake {
  // Pixels per em; glyph rectangles and advances in this bake are in pixels at that size.
  float size = 0;
  std::vector<Glyph> glyphs;  // by IndexOf
  std::vector<uint8_t> has;   // glyph drawn (not blank, present in the face)
};

struct FontBuilder {
  // Must stay in ascending order, because BakeFor takes the first size that is large enough.
  static constexpr float kSizes[] = {18, 36, 64};

  /// Renders every glyph at each bake size and packs them in rows into one atlas, 1024 pixels high and 1024
  /// or 2048 wide, a pixel apart; false if none can be drawn (a face with no text to show) or they do not fit.
  static bool BakeFace(Font& f, FontFace& face) {
    // Holds 3 × 206 images, those of one size next to each other, so glyph i of size k is at k ×
    // 206 + i.
    std::vector<FontFace::Image> images(std::size(kSizes) * kGlyphCount);
    std::vector<uint8_t> drawn(images.size());
    for (size_t k = 0; k < std::size(kSizes); ++k)
      for (int i = 0; i < kGlyphCount; ++i) {
        const size_t at = k * kGlyphCount + size_t(i);
        // A zero advance marks a glyph the face does not have, and the space has nothing to draw;
        // both are ruled out before the rendering. The result is stored as 0 or 1, which the
        // search below depends on.
        drawn[at] = f.advance_[i] > 0 && CodepointAt(i) != ' ' && face.Render(CodepointAt(i), kSizes[k], images[at]) &&
                    images[at].width > 0 && images[at].height > 0;
      }
    if (std::find(drawn.begin(), drawn.end(), 1) == drawn.end()) return false;
    const int h = 1024;
    // The narrow atlas is tried first. If the glyphs do not fit, the packing starts again from the
    // first glyph at twice the width.
    for (int w : {1024, 2048}) {
      std::vector<int> x(images.size()), y(images.size());
      int penX = 1, penY = 1, rowHeight = 0;
      bool fits = true;
      for (size_t at = 0; at < images.size() && fits; ++at) {
        if (!drawn[at]) continue;
        const FontFace::Image& g = images[at];
        // Starts a new row when the glyph and its gap would pass the right edge: at penX 1000 a
        // glyph 30 wide needs 1031 of 1024 pixels. The row moves down by the tallest glyph placed
        // in it.
        if (penX + g.width + 1 > w) {
          penX = 1;
          penY += rowHeight + 1;
          rowHeight = 0;
        }
        // Fails for a glyph wider than the atlas less its two borders, or for a row that would
        // pass the bottom edge.
        fits = g.width + 2 <= w && penY + g.height + 1 <= h;
        x[at] = penX;
        y[at] = penY;
        penX += g.width + 1;
        rowHeight = std::max(rowHeight, g.height);
      }
      if (!fits) continue;
      std::vector<uint8_t> coverage(size_t(w) * h, 0);
      // The bakes are created only once a layout fits, so a failed attempt leaves the font without
      // any.
      f.bakes_.resize(std::size(kSizes));
      for (size_t k = 0; k < std::size(kSizes); ++k) {
        Font::Bake& b = f.bakes_[k];
        b.size = kSizes[k];
        b.glyphs.assign(kGlyphCount, {});
        b.has.assign(kGlyphCount, 0);
        for (int i = 0; i < kGlyphCount; ++i) {
          const size_t at = k * kGlyphCount + size_t(i);
          Font::Glyph& g = b.glyphs[i];
          // Set before the skip below, so glyphs that are not drawn still carry their advance.
          g.advance = f.advance_[i] * b.size;
          if (!drawn[at]) continue;
          const FontFace::Image& img = images[at];
          for (int row = 0; row < img.height; ++row)
            std::copy_n(&img.coverage[size_t(row) * size_t(img.width)], img.width,
                        &coverage[size_t(y[at] + row) * size_t(w) + size_t(x[at])]);
          // The rectangle is relative to the pen position on the baseline, in pixels of this bake.
          g.x0 = float(img.left);
          g.y0 = float(img.top);
          g.x1 = float(img.left + img.width);
          g.y1 = float(img.top + img.height);
          g.u0 = float(x[at]) / float(w);
          // Counts from the top row of the coverage image, although Upload stores the pixel rows
          // from the bottom up.
          g.v0 = float(y[at]) / float(h);
          g.u1 = float(x[at] + img.width) / float(w);
          g.v1 = float(y[at] + img.height) / float(h);
          b.has[i] = 1;
        }
      }
      Upload(f, std::move(coverage), w, h);
      return true;
    }
    return false;
  }

  /// Makes the font's RGBA atlas (rows bottom-up) of an 8-bit coverage image (rows top-down), which it keeps
  /// in place of the RGBA copy once that is on the GPU: a quarter of the size.
  static void Upload(Font& f, std::vector<uint8_t> coverage, int w, int h) {
    // Shared and constant, so copies of the `expand` function below all refer to one coverage
    // image and keep it alive.
    auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(coverage));
    auto expand = [kept, w, h] {
      std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
      for (int y = 0; y < h; ++y) {
        // Coverage row 0 is the top of the image and goes into the last pixel row.
        uint8_t* row = &px[size_t(h - 1 - y) * size_t(w) * 4];
        const uint8_t* src = &(*kept)[size_t(y) * size_t(w)];
        for (int x = 0; x < w; ++x) {
          // White in every pixel with the coverage as alpha, so multiplying by a text colour gives
          // that colour with smooth edges.
          row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
          row[x * 4 + 3] = src[x];
        }
      }
      return px;
    };
    f.atlas_.Resize(w, h);
    // The pixels are needed in full for the Apply that follows. Afterwards the texture gets
    // `expand` itself, from which the same pixels can be produced again.
    f.atlas_.mutablePixels() = expand();
    f.atlas_.Apply();
    f.atlas_.DropPixelsAfterUpload(expand);
  }
};

// Defined here because Bake is complete only in this source file, and destroying the bakes needs
// the full type.
Font::~Font() = default;

std::unique_ptr<Font> Font::LoadFile(const char* path, std::string name) {
  std::string why;
  return LoadFile(path, std::move(name), why);
}

std::unique_ptr<Font> Font::LoadFile(const char* path, std::string name, std::string& why) {
  std::unique_ptr<FontFace> face = FontFace::Open(path, why);
  if (!face) return nullptr;
  std::unique_ptr<Font> f(new Font());
  f->name = std::move(name);
  f->ascent_ = face->ascent();
  f->lineHeight_ = face->lineHeight();
  f->advance_.resize(kGlyphCount);
  // Advances are stored per em, so one table serves every text size. This has to come before
  // BakeFace, which reads them.
  for (int i = 0; i < kGlyphCount; ++i) f->advance_[i] = face->Advance(CodepointAt(i));
  if (!FontBuilder::BakeFace(*f, *face)) {
    // Replaces the reason here because the face did open; the two causes that make BakeFace return
    // false share one message.
    why = "none of its glyphs can be drawn, or they do not fit the atlas";
    return nullptr;
  }
  return f;
}

// Never returns null: any failure to load is logged with its reason and answered with the built-in
// face. The name is copied into LoadFile because the fallback needs it again.
std::unique_ptr<Font> Font::LoadOrBuiltIn(const std::string& path, std::string name, bool bold) {
  std::string why;
  if (auto f = LoadFile(path.c_str(), name, why)) return f;
  Log::Write("Font file missing or unreadable, using the built-in face: " + path + " (" + why + ")");
  return BuiltIn(std::move(name), bold);
}

std::unique_ptr<Font> Font::BuiltIn(std::string name, bool bold) {
  std::unique_ptr<Font> f(new Font());
  f->name = std::move(name);
  f->builtIn_ = true;
  // One em is 8 cell rows: 7 above the baseline and one of spacing.
  const float unit = 1.f / 8.f;
  // The ascent is 7/8 = 0.875 em and the line height 10/8 = 1.25 em.
  f->ascent_ = 7 * unit;
  f->lineHeight_ = 10 * unit;
  // Five cells and one of spacing make 0.75 em; bold adds a cell and makes 0.875 em. Every glyph
  // has this width, the space included.
  f->advance_.assign(kGlyphCount, (kCellW + (bold ? 2 : 1)) * unit);
  // The added 2 leaves a one-pixel border around each glyph: 22 × 30 pixels for regular and 26 ×
  // 30 for bold.
  const int cellW = (kCellW + (bold ? 1 : 0)) * kBitmapScale + 2, cellH = kCellH * kBitmapScale + 2;
  // The row count is rounded up: (206 + 15) / 16 = 13 rows, so the regular atlas is 352 × 390
  // pixels.
  const int perRow = 16, w = perRow * cellW, rows = (kGlyphCount + perRow - 1) / perRow, h = rows * cellH;
  std::vector<uint8_t> coverage(size_t(w) * h, 0);
  f->bakes_.resize(1);
  Bake& b = f->bakes_[0];
  // One em is 8 rows of 4 pixels, so the single bake has size 32 and is scaled for every other
  // size.
  b.size = 8 * kBitmapScale;
  b.glyphs.resize(kGlyphCount);
  b.has.resize(kGlyphCount);
  for (int i = 0; i < kGlyphCount; ++i) {
    const uint32_t cp = CodepointAt(i);
    const char* rows_ = BitmapRows(cp);
    const int ox = (i % perRow) * cellW + 1, oy = (i / perRow) * cellH + 1;
    bool any = false;
    for (int r = 0; r < kCellH; ++r)
      for (int c = 0; c < kCellW; ++c) {
        if (rows_[r * kCellW + c] != '#') continue;
        any = true;
        // Bold paints each set cell two cells wide, which thickens the strokes to the right. The
        // last column then reaches into a sixth cell, for which cellW has room.
        for (int dx = 0; dx < kBitmapScale * (bold ? 2 : 1); ++dx)
          for (int dy = 0; dy < kBitmapScale; ++dy)
            coverage[size_t(oy + r * kBitmapScale + dy) * w + ox + c * kBitmapScale + dx] = 255;
      }
    Glyph& g = b.glyphs[i];
    const float gw = float((kCellW + (bold ? 1 : 0)) * kBitmapScale);
    g.x0 = 0;
    // y grows downwards from the baseline, so the top of the glyph is at −28 and its bottom at 0.
    // The rectangle covers the whole cell and is not trimmed to the set pixels.
    g.y0 = -float(kCellH * kBitmapScale);
    g.x1 = gw;
    g.y1 = 0;
    g.u0 = ox / float(w);
    g.v0 = oy / float(h);
    g.u1 = (ox + gw) / float(w);
    g.v1 = (oy + kCellH * kBitmapScale) / float(h);
    g.advance = f->advance_[i] * b.size;
    b.has[i] = any && cp != ' ';
  }
  FontBuilder::Upload(*f, coverage, w, h);
  return f;
}

namespace {
const Font* LoadFace(bool bold) {
  // Each face is made on first use and lives until the program ends, so the returned pointer may
  // be kept. A change of the setting after that first use has no effect.
  static std::unique_ptr<Font> faces[2];
  std::unique_ptr<Font>& face = faces[bold ? 1 : 0];
  if (!face) {
    // A setting may point elsewhere (another face, or a test of the fallback).
    const std::string path = bold ? Settings::Get("ui.font_bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
                                  : Settings::Get("ui.font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const char* name = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    face = Font::LoadOrBuiltIn(path, name, bold);
  }
  return face.get();
}
}  // namespace

const Font* Font::Default() { return LoadFace(false); }
const Font* Font::Bold() { return LoadFace(true); }

const Font::Bake& Font::BakeFor(float size) const {
  // A bake may be enlarged by about 5% before the next one is chosen: size 37 still uses 36 (37 ×
  // 0.95 = 35.15), while size 40 needs 38 and goes to 64. Larger sizes stretch the last bake. The
  // list must not be empty.
  for (const Bake& b : bakes_)
    if (b.size >= size * 0.95f) return b;
  return bakes_.back();
}

const Font::Glyph* Font::Find(const Bake& b, uint32_t cp) const {
  int i = IndexOf(cp);
  // Null means either that the code point is outside the baked set or that its glyph has nothing
  // to draw; Place tells the two apart with IndexOf.
  if (i < 0 || !b.has[i]) return nullptr;
  return &b.glyphs[i];
}

float Font::Advance(uint32_t cp, float size) const {
  int i = IndexOf(cp);
  // A code point the face lacks takes the width of the replacement mark, or of '?' if that is
  // missing too. The last lookup always finds an index, because '?' is in the ASCII range.
  if (i < 0 || advance_[i] == 0) i = IndexOf(0xFFFD);
  if (i < 0 || advance_[i] == 0) i = IndexOf('?');
  return advance_[i] * Size(size);
}

bool Font::Place(uint32_t cp, float size, Placed& out) const {
  if (cp == ' ' || cp == '\t' || cp == '\n' || size <= 0) return false;
  const Bake& b = BakeFor(size);
  const Glyph* g = Find(b, cp);
  // Only code points outside the baked set get a substitute. One that is in the set but has no
  // visible shape stays blank and does not turn into a replacement mark.
  if (!g && IndexOf(cp) < 0) g = Find(b, 0xFFFD);
  if (!g && IndexOf(cp) < 0) g = Find(b, '?');
  if (!g) return false;
  // Only the rectangle is scaled; the texture coordinates stay as baked. Size 24 uses the 36 bake
  // with a factor of 2/3.
  const float s = size / b.size;
  out = {g->x0 * s, g->y0 * s, g->x1 * s, g->y1 * s, g->u0, g->v0, g->u1, g->v1};
  return true;
}

// Reads one UTF-8 sequence and moves `i` past it; `i` must be below the text's length. At least
// one byte is consumed on each call, so loops over damaged text still end. The bytes C3 A9 give (3
// << 6) | 0x29 = 233.
uint32_t Font::NextCodepoint(std::string_view t, size_t& i) {
  const auto byte = [&](size_t k) { return uint8_t(t[k]); };
  const uint8_t c = byte(i++);
  if (c < 0x80) return c;
  int extra = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    // A sequence that is cut short gives U+FFFD. The byte that broke it is not consumed, so an 'A'
    // after a lone C3 is still read as 'A'.
    if (i >= t.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

// Lines are byte ranges into `text` with their widths, so the text must outlive their use. A
// `wrapWidth` of 0 or less breaks only at newlines. Empty text gives no lines, while "a\n" gives
// two, the second one empty.
void Font::BreakLines(std::string_view text, float size, float wrapWidth, std::vector<Line>& out) const {
  out.clear();
  if (text.empty()) return;
  // A little slack so that a line measured at one scale breaks the same way when drawn at another.
  const float limit = wrapWidth > 0 ? wrapWidth + 0.01f * size + 1e-3f : 0.f;
  Line line;
  size_t i = 0;
  // The last break opportunity of the current line: after a space (the space hangs off the line's end).
  uint32_t breakAt = 0;
  float widthAtBreak = 0;
  bool hasBreak = false;
  while (i < text.size()) {
    // The character occupies bytes `at` to `i`; a break before it ends the line at `at`.
    const size_t at = i;
    const uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      line.end = uint32_t(at);
      out.push_back(line);
      line = {uint32_t(i), uint32_t(i), 0};
      // The remembered break belongs to the line just finished, so it must not be used for the
      // next one.
      hasBreak = false;
      continue;
    }
    if (cp == '\r') continue;
    const float adv = Advance(cp, size);
    // A space never causes a wrap itself. With characters 10 wide and a wrap width of 45, the last
    // b of "aa bb" would reach 50: the line ends as "aa" with width 20, and the next begins at
    // byte 3 with the first b already counted.
    if (limit > 0 && cp != ' ' && line.width + adv > limit && at > line.begin && hasBreak && breakAt > line.begin) {
      // Wrap before the word: the line ends at its last space, the word goes on to the next line.
      out.push_back({line.begin, breakAt, widthAtBreak});
      size_t k = breakAt;
      while (k < at && text[k] == ' ') ++k;
      line.begin = uint32_t(k);
      float w = 0;
      // The carried part of the word is measured again, because the running width also includes
      // the finished line and the spaces.
      for (size_t j = k; j < at;) w += Advance(NextCodepoint(text, j), size);
      line.width = w;
      hasBreak = false;
    }
    // Tested again after the wrap above. Requiring `at` to be past the line's start puts at least
    // one character on each line, so a character wider than the limit does not produce endless
    // empty lines.
    if (limit > 0 && cp != ' ' && line.width + adv > limit && at > line.begin) {
      // No space to wrap at (or the carried word still does not fit): break between characters.
      line.end = uint32_t(at);
      out.push_back(line);
      line = {uint32_t(at), uint32_t(at), 0};
      hasBreak = false;
    }
    if (cp == ' ' && limit > 0) {
      if (!hasBreak || breakAt != uint32_t(at)) {
        // Taken before the space is added, so the width at the break leaves this space out. Every
        // further space moves the break on, and the last one before a word counts.
        breakAt = uint32_t(at);
        widthAtBreak = line.width;
      }
      hasBreak = true;
    }
    line.width += adv;
    line.end = uint32_t(i);
  }
  line.end = uint32_t(text.size());
  out.push_back(line);
  // Trailing spaces of wrapped lines take no room.
  if (limit > 0)
    for (Line& l : out) {
      // In a run of spaces the break lies at the last one, so the earlier ones are still in the
      // range. "a  b" broken before b gives "a " with width 20 at 10 per character, and this loop
      // brings it to "a" with 10.
      while (l.end > l.begin && text[l.end - 1] == ' ') {
        --l.end;
        l.width -= Advance(' ', size);
      }
      // Subtracting advances one by one can leave a tiny negative rest from rounding.
      if (l.width < 0) l.width = 0;
    }
}

Vector2 Font::Measure(std::string_view text, float size, float wrapWidth) const {
  // Kept per thread, so its capacity is reused from call to call; BreakLines clears the contents
  // first.
  thread_local std::vector<Line> lines = [] {
    std::vector<Line> v;
    v.reserve(64);  // the longest texts of the game break into far fewer lines: measuring never allocates
    return v;
  }();
  BreakLines(text, size, wrapWidth, lines);
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  // The widest line by the number of lines. Empty text has no lines and measures 0 × 0, and a
  // newline at the end adds a full line of height.
  return {w, lines.size() * LineHeight(size)};
}

const Font* AssetTraits<Font>::Find(std::string_view n) {
  // The two standing faces answer to a short name and to their face name, and are loaded by the
  // first such lookup. Other names go to the asset library.
  if (n == "Default" || n == "DejaVuSans") return Font::Default();
  if (n == "Bold" || n == "DejaVuSans-Bold") return Font::Bold();
  return Assets::Get().Find<Font>(n);
}
