/*
 * Paints shapes, noise and lettering into a float RGBA pixel grid and converts the result to an
 * 8-bit texture. Shapes are signed distances, negative inside, which become edge coverage and then
 * a source-over blend. Text turns stroke strings into capsule segments, advances from glyph to
 * glyph by the same sums as TextWidth, measures distances once into a grid per glyph, and paints
 * shadow, outline and fill from those grids. The noise functions rest on one integer hash, so
 * equal coordinates and seed give equal pictures, and NoiseField tabulates that hash for repeated
 * sampling.
 */
#include "art/Canvas.h"

#include <array>
#include <cstdlib>
#include <string>

namespace art {

namespace sdf {

// Tracks the squared distance to the nearest edge and takes one square root at the end. The sign
// flips for each edge that a horizontal ray from the point crosses, so an odd count means inside,
// whichever way the points wind.
float Polygon(float x, float y, const float* p, int n) {
  float d = 1e30f, s = 1.f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const float ex = p[2 * j] - p[2 * i], ey = p[2 * j + 1] - p[2 * i + 1];
    const float wx = x - p[2 * i], wy = y - p[2 * i + 1];
    const float ee = ex * ex + ey * ey;
    // A repeated point gives an edge of zero length; h = 0 then measures to the point itself
    // instead of dividing by zero.
    const float h = ee > 0 ? std::clamp((wx * ex + wy * ey) / ee, 0.f, 1.f) : 0.f;
    const float bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    // One end is tested with >= and the other with <, so an outline passing through a vertex level
    // with the point flips the sign once, not twice.
    const bool c1 = y >= p[2 * i + 1], c2 = y < p[2 * j + 1], c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Arc(float x, float y, float cx, float cy, float r, float t, float a0, float a1) {
  const float dx = x - cx, dy = y - cy;
  float a = std::atan2(dy, dx);
  const float mid = (a0 + a1) * 0.5f, half = std::fabs(a1 - a0) * 0.5f;
  // Brings the angle from the arc's middle into -pi to pi, so arcs may cross the atan2 seam. For
  // an arc from 3 to 4, mid is 3.5; a point at 3.48 comes back as about -2.80, and -6.30 wraps to
  // -0.02, inside the half width of 0.5.
  float rel = std::remainder(a - mid, 6.2831853f);
  if (std::fabs(rel) <= half) return std::fabs(Len(dx, dy) - r) - t;
  // Beyond the ends: distance to the nearer end cap.
  const float ea = rel > 0 ? mid + half : mid - half;
  return Len(x - (cx + r * std::cos(ea)), y - (cy + r * std::sin(ea))) - t;
}

Star::Star(float cx, float cy, float ro, float ri, int points, float rot) {
  // At most 16 tips make 32 corners, which exactly fill the 64 floats of p.
  points = std::clamp(points, 3, 16);
  n = points * 2;
  for (int i = 0; i < n; ++i) {
    // Corners alternate between outer and inner radius, half a tip apart: 36 degrees for 5 tips.
    // The quarter turn back puts the first tip straight up, as y runs down.
    const float a = rot + 3.14159265f * float(i) / float(points) - 1.5707963f;
    const float r = (i & 1) ? ri : ro;
    p[2 * i] = cx + r * std::cos(a);
    p[2 * i + 1] = cy + r * std::sin(a);
  }
}

}  // namespace sdf

// Reads outside the canvas give clear, unlike at(), which does no range check.
Color Canvas::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color::Clear();
  return px_[size_t(y) * w_ + x];
}

void Canvas::Grain(float amount, uint32_t seed) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      Color& c = at(x, y);
      // Maps the hash from 0 … 1 to a factor of 1 - amount to 1 + amount; 0.1 gives 0.9 to 1.1.
      // Colours may pass 1 here and are clamped in ToTexture.
      const float k = 1.f + amount * (Hash(x, y, seed) * 2.f - 1.f);
      c.r *= k;
      c.g *= k;
      c.b *= k;
    }
}

std::unique_ptr<Texture> Canvas::ToTexture(bool repeat) const {
  auto t = std::make_unique<Texture>(w_, h_);
  auto& out = t->mutablePixels();
  for (int y = 0; y < h_; ++y) {
    uint8_t* row = &out[size_t(h_ - 1 - y) * w_ * 4];  // texture rows run bottom-up
    // The row is read as w * 4 consecutive floats, which relies on Color being r, g, b, a with no
    // padding.
    const float* src = &px_[size_t(y) * w_].r;
    // Fixed-length runs of plain min/max let the compiler turn this into vector code.
    const int n = w_ * 4;
    int i = 0;
    for (; i + 16 <= n; i += 16) {
      int32_t q[16];
      for (int k = 0; k < 16; ++k) {
        // Adding a half rounds to nearest: 0.5 becomes 128. Clamping comes before the integer
        // conversion because out-of-range floats have no defined result there; a NaN fails the
        // first comparison and becomes 0.
        float v = src[i + k] * 255.f + 0.5f;
        v = v > 0.f ? v : 0.f;
        v = v < 255.f ? v : 255.f;
        q[k] = int32_t(v);
      }
      for (int k = 0; k < 16; ++k) row[i + k] = uint8_t(q[k]);
    }
    // Finishes what does not fill a run of 16: a width of 10 has 40 values, two runs and 8 left
    // over. The arithmetic must match the loop above, or the right edge would differ.
    for (; i < n; ++i) {
      float v = src[i] * 255.f + 0.5f;
      v = v > 0.f ? v : 0.f;
      v = v < 255.f ? v : 255.f;
      row[i] = uint8_t(int(v));
    }
  }
  t->repeat = repeat;
  t->Apply();
  return t;
}

float Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
  // defined.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits, which a float holds exactly; both 0 and 1 can occur.
  return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float Noise(float x, float y, int period, uint32_t seed) {
  period = std::max(1, period);
  const float fx = Floor(x), fy = Floor(y);
  const float tx = x - fx, ty = y - fy;
  int x0, y0, x1, y1;
  if ((period & (period - 1)) == 0) {  // the usual case: a mask instead of divisions
    // The mask also wraps negative cells: -1 & 7 is 7.
    const int m = period - 1;
    x0 = int(fx) & m;
    y0 = int(fy) & m;
    x1 = (x0 + 1) & m;
    y1 = (y0 + 1) & m;
  } else {
    // C++ remainders keep the sign of the dividend, hence the added period: for period 6, cell -1
    // gives -1, then 5.
    x0 = ((int(fx) % period) + period) % period;
    y0 = ((int(fy) % period) + period) % period;
    x1 = (x0 + 1) % period;
    y1 = (y0 + 1) % period;
  }
  // Smoothstep weights have zero slope at 0 and 1, which hides creases along the lattice lines.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = Hash(x0, y0, seed), b = Hash(x1, y0, seed), c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Builds one lattice per octave, each twice as fine and half as strong as the one before. Period 4
// with 3 octaves gives grids of 4, 8 and 16 cells a side and a weight total of 0.875, which norm_
// divides out.
NoiseField::NoiseField(int period, int octaves, uint32_t seed) {
  period = std::max(1, period);
  float amp = 0.5f, norm = 0;
  for (int o = 0; o < std::clamp(octaves, 1, 8); ++o) {
    Octave oc;
    oc.period = period;
    // -1 marks a period that needs the remainder path. A period of 1 has mask 0, so the test when
    // sampling must be >= 0.
    oc.mask = (period & (period - 1)) == 0 ? period - 1 : -1;
    oc.v.resize(size_t(period) * period);
    // The seed step must stay the same as in Fbm, or the two would give different pictures.
    const uint32_t s = seed + uint32_t(o) * 101u;
    for (int y = 0; y < period; ++y)
      for (int x = 0; x < period; ++x) oc.v[size_t(y) * period + x] = Hash(x, y, s) * amp;
    octaves_.push_back(std::move(oc));
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  norm_ = 1.f / norm;
}

float NoiseField::operator()(float x, float y) const {
  float sum = 0;
  for (const Octave& o : octaves_) {
    const float fx = Floor(x), fy = Floor(y);
    const float tx = x - fx, ty = y - fy;
    int x0, y0, x1, y1;
    if (o.mask >= 0) {
      x0 = int(fx) & o.mask;
      y0 = int(fy) & o.mask;
      x1 = (x0 + 1) & o.mask;
      y1 = (y0 + 1) & o.mask;
    } else {
      x0 = ((int(fx) % o.period) + o.period) % o.period;
      y0 = ((int(fy) % o.period) + o.period) % o.period;
      x1 = (x0 + 1) % o.period;
      y1 = (y0 + 1) % o.period;
    }
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float* r0 = &o.v[size_t(y0) * o.period];
    const float* r1 = &o.v[size_t(y1) * o.period];
    const float top = r0[x0] + (r0[x1] - r0[x0]) * sx, bottom = r1[x0] + (r1[x1] - r1[x0]) * sx;
    // The amplitude is already in the stored values, so octaves are simply added.
    sum += top + (bottom - top) * sy;
    // Coordinates double along with the next octave's period, so the whole sum still repeats after
    // the first period.
    x *= 2;
    y *= 2;
  }
  return sum * norm_;
}

float Fbm(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise(x, y, period, seed + uint32_t(o) * 101u);
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

// ---------------------------------------------------------------------------------------------------------
// Block letters: strokes on a grid 6 units tall (y down), drawn as round-capped bold lines.

namespace {

// Strokes are parted by '|', points by spaces, and each point is "x,y". A stroke of one point is a
// dot. Only capitals are listed, so callers pass the letter through Upper; null means no drawing
// for this character.
const char* GlyphStrokes(char c) {
  switch (c) {
    case 'A': return "0,6 2,0 4,6|0.9,3.8 3.1,3.8";
    case 'B': return "0,3 2.7,3 3.7,2.2 3.7,0.9 2.8,0 0,0 0,6 2.9,6 4,5 4,4 2.9,3";
    case 'C': return "4,1 3,0 1.1,0 0,1.2 0,4.8 1.1,6 3,6 4,5";
    case 'D': return "0,0 0,6 2.4,6 4,4.4 4,1.6 2.4,0 0,0";
    case 'E': return "3.8,0 0,0 0,6 3.8,6|0,3 3,3";
    case 'F': return "3.8,0 0,0 0,6|0,3 3,3";
    case 'G': return "4,1 3,0 1.1,0 0,1.2 0,4.8 1.1,6 3,6 4,5 4,3.3 2.4,3.3";
    case 'H': return "0,0 0,6|4,0 4,6|0,3 4,3";
    case 'I': return "0,0 0,6";
    case 'J': return "3.5,0 3.5,4.8 2.5,6 1,6 0,4.8";
    case 'K': return "0,0 0,6|3.8,0 0,3.8|1.3,2.7 4,6";
    case 'L': return "0,0 0,6 3.8,6";
    case 'M': return "0,6 0,0 2.5,3.6 5,0 5,6";
    case 'N': return "0,6 0,0 4,6 4,0";
    case 'O': return "1.2,0 2.8,0 4,1.2 4,4.8 2.8,6 1.2,6 0,4.8 0,1.2 1.2,0";
    case 'P': return "0,6 0,0 2.9,0 4,1 4,2.1 2.9,3.1 0,3.1";
    case 'Q': return "1.2,0 2.8,0 4,1.2 4,4.8 2.8,6 1.2,6 0,4.8 0,1.2 1.2,0|2.6,4.4 4.2,6.2";
    case 'R': return "0,6 0,0 2.9,0 4,1 4,2.1 2.9,3.1 0,3.1|2.2,3.1 4,6";
    case 'S': return "4,0.9 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5.1";
    case 'T': return "0,0 4,0|2,0 2,6";
    case 'U': return "0,0 0,4.8 1.2,6 2.8,6 4,4.8 4,0";
    case 'V': return "0,0 2,6 4,0";
    case 'W': return "0,0 1.2,6 2.5,2.6 3.8,6 5,0";
    case 'X': return "0,0 4,6|4,0 0,6";
    case 'Y': return "0,0 2,3 4,0|2,3 2,6";
    case 'Z': return "0,0 4,0 0,6 4,6";
    case '0': return "1.2,0 2.8,0 4,1.2 4,4.8 2.8,6 1.2,6 0,4.8 0,1.2 1.2,0";
    case '1': return "0,1.2 1.4,0 1.4,6";
    case '2': return "0,1 1,0 3,0 4,1 4,2.2 0,6 4,6";
    case '3': return "0,0.8 1,0 3,0 4,1 4,2 3,3 1.6,3|3,3 4,4 4,5 3,6 1,6 0,5.2";
    case '4': return "3,6 3,0 0,4.2 4,4.2";
    case '5': return "4,0 0.2,0 0,2.8 3,2.8 4,3.8 4,5 3,6 0,6";
    case '6': return "3.6,0 1.6,0 0,1.6 0,5 1,6 3,6 4,5 4,4 3,3 0,3";
    case '7': return "0,0 4,0 1.5,6";
    case '8': return "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3";
    case '9': return "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,4.4 2.4,6 0.4,6";
    case '!': return "0,0 0,3.7|0,5.9";
    case '?': return "0,1 1,0 3,0 4,1 4,2 2,3.3 2,3.9|2,5.9";
    case '.': return "0,5.9";
    case ',': return "0.4,5.6 0,7";
    case ':': return "0,1.8|0,5.9";
    case '-': return "0,3 2.6,3";
    case '+': return "0,3 3,3|1.5,1.5 1.5,4.5";
    case '\'': return "0,0 0,1.6";
    case '/': return "3,0 0,6";
    default: return nullptr;
  }
}

// A stroke piece, in grid units from ParseGlyph and then rewritten in pixels by Text. Equal ends
// make a dot, which the capsule distance turns into a disc.
struct Seg {
  float ax, ay, bx, by;
};

// Parses a glyph into segments; returns its width in grid units.
float ParseGlyph(char c, std::vector<Seg>& out) {
  const char* s = GlyphStrokes(c);
  // A space has width but no segments; -1 tells callers to skip an unknown character.
  if (!s) return c == ' ' ? 2.2f : -1.f;
  float width = 0, px = 0, py = 0;
  bool have = false, single = true;
  std::string text(s);
  size_t i = 0;
  while (i <= text.size()) {
    // The end of the string counts as a last '|', so the final stroke is closed too; the ++i then
    // ends the loop.
    if (i == text.size() || text[i] == '|') {
      if (have && single) out.push_back({px, py, px, py});  // a dot
      have = false;
      single = true;
      ++i;
      continue;
    }
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    char* end = nullptr;
    const float x = std::strtof(text.c_str() + i, &end);
    // The first call stops at the comma, and end + 1 steps over it.
    const float y = std::strtof(end + 1, &end);
    i = size_t(end - text.c_str());
    if (have) {
      out.push_back({px, py, x, y});
      single = false;
    }
    px = x;
    py = y;
    have = true;
    // Glyphs start at x = 0, so the largest x is the width: 4 for H, 0 for I, whose visible width
    // comes from the stroke alone.
    width = std::max(width, x);
  }
  return width;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

namespace {
/// Glyph units to pull a pair together where the first letter's corner is open toward the second's (the
/// foot of an L under the bar of a T reads as a gap between words otherwise).
float Kerning(char previous, char next) {
  struct Pair {
    char a, b;
    float pull;
  };
  // Order matters, so both directions of T and A are listed. Pairs not found, including the first
  // letter with its previous of 0, get no pull.
  static constexpr Pair kPairs[] = {{'L', 'T', 1.9f}, {'L', 'Y', 1.4f}, {'L', 'V', 1.2f}, {'L', 'W', 0.8f},
                                    {'T', 'A', 1.0f}, {'A', 'T', 1.0f}, {'Y', 'A', 0.8f}, {'A', 'Y', 0.8f}};
  const char a = Upper(previous), b = Upper(next);
  for (const Pair& p : kPairs)
    if (p.a == a && p.b == b) return p.pull;
  return 0;
}
}  // namespace

// Adds up in grid units and scales at the end. "LT" at height 60 and stroke 0.62: L adds 3.8 +
// 1.24 + 0.9, T adds 4 + 1.24 + 0.9 - 1.9, less the last gap makes 9.28 units, or 92.8 pixels.
float Canvas::TextWidth(std::string_view text, float height, float stroke) {
  const float s = height / 6.f, gap = 0.9f;
  float w = 0;
  std::vector<Seg> segs;
  int n = 0;
  char previous = 0;
  for (char ch : text) {
    segs.clear();
    const float gw = ParseGlyph(Upper(ch), segs);
    if (gw < 0) continue;
    w += gw + (ch == ' ' ? 0.f : 2 * stroke) + gap - Kerning(previous, ch);
    previous = ch;
    ++n;
  }
  if (n) w -= gap;
  return w * s;
}

// Lays out all glyphs, measures their distances, then paints the layers. The advance must stay in
// step with TextWidth, or the text would drift off centre. The style's gloss is not used here.
void Canvas::Text(std::string_view text, float cx, float y, float height, const Style& st, float stroke) {
  const float s = height / 6.f, r = stroke * s, gap = 0.9f * s;
  struct Glyph {
    std::vector<Seg> segs;
    float x0, x1;
  };
  std::vector<Glyph> glyphs;
  float x = cx - TextWidth(text, height, stroke) * 0.5f;
  char previous = 0;
  for (char ch : text) {
    Glyph g;
    const float gw = ParseGlyph(Upper(ch), g.segs);
    // A skipped character leaves previous alone, so its neighbours still kern as a pair.
    if (gw < 0) continue;
    x -= Kerning(previous, ch) * s;
    previous = ch;
    // Strokes are r thick on each side of their line, so the line starts r further in and the ink
    // begins at x.
    const float left = x + (ch == ' ' ? 0.f : r);
    for (Seg& sg : g.segs) sg = {left + sg.ax * s, y + sg.ay * s, left + sg.bx * s, y + sg.by * s};
    g.x0 = x;
    g.x1 = x + gw * s + (ch == ' ' ? 0.f : 2 * r);
    x = g.x1 + gap;
    if (!g.segs.empty()) glyphs.push_back(std::move(g));
  }
  // Each glyph's distance is measured once per pixel into a grid that all three layers then read.
  const float o = st.outlineWidth;
  // Whole-pixel offsets let the shadow read the same grid shifted, without measuring again.
  const int sx = int(std::lround(st.shadowX)), sy = int(std::lround(st.shadowY));
  const bool shadow = st.shadowAlpha > 0;
  // The widest layer, the shadow with its soft edge of 2, ends one pixel beyond the outline, well
  // within these 3.
  const float reach = o + 3.f;  // how far outside the strokes anything is drawn
  struct Grid {
    int x0, y0, w, h;
    std::vector<float> d;
    float at(int x, int y) const {
      x -= x0;
      y -= y0;
      return (x < 0 || y < 0 || x >= w || y >= h) ? 1e9f : d[size_t(y) * w + x];
    }
  };
  std::vector<Grid> grids;
  grids.reserve(glyphs.size());
  const float top = y - r, bottom = y + height + r + s;  // commas hang below the line
  for (const Glyph& g : glyphs) {
    Grid gr;
    gr.x0 = std::max(0, int(std::floor(g.x0 - reach)));
    gr.y0 = std::max(0, int(std::floor(top - reach)));
    const int x1 = std::min(w_, int(std::ceil(g.x1 + reach))), y1 = std::min(h_, int(std::ceil(bottom + reach)));
    gr.w = std::max(0, x1 - gr.x0);
    gr.h = std::max(0, y1 - gr.y0);
    // Blocks skipped below keep this huge distance, which gives zero coverage.
    gr.d.assign(size_t(gr.w) * gr.h, 1e9f);
    auto dist = [&g, r](float px, float py) {
      float d = 1e30f;
      for (const Seg& sg : g.segs) d = std::min(d, sdf::Capsule(px, py, sg.ax, sg.ay, sg.bx, sg.by, r));
      return d;
    };
    constexpr int kB = 8;
    for (int by = 0; by < gr.h; by += kB)
      for (int bx = 0; bx < gr.w; bx += kB) {
        const int ex = std::min(bx + kB, gr.w), ey = std::min(by + kB, gr.h);
        const float dc = dist(gr.x0 + 0.5f * (bx + ex), gr.y0 + 0.5f * (by + ey));
        // A pixel centre lies under 6 pixels from the middle of its block, so beyond reach + 8 the
        // whole block is out of reach.
        if (dc > reach + kB) continue;  // nothing of this block is painted
        for (int yy = by; yy < ey; ++yy)
          for (int xx = bx; xx < ex; ++xx) gr.d[size_t(yy) * gr.w + xx] = dist(gr.x0 + xx + 0.5f, gr.y0 + yy + 0.5f);
      }
    grids.push_back(std::move(gr));
  }
  auto layer = [&](float inflate, int ox, int oy, float soft, auto shadeAt) {
    // Each layer covers every glyph before the next begins, so one letter's outline cannot paint
    // over its neighbour's fill.
    for (const Grid& gr : grids)
      for (int yy = std::max(0, gr.y0 + oy); yy < std::min(h_, gr.y0 + gr.h + oy); ++yy)
        for (int xx = std::max(0, gr.x0 + ox); xx < std::min(w_, gr.x0 + gr.w + ox); ++xx) {
          // Coverage is 0.5 on the edge moved out by inflate and fades over soft pixels: with soft
          // 1, it is full half a pixel inside and gone half a pixel outside.
          const float k = std::clamp(0.5f - (gr.at(xx - ox, yy - oy) - inflate) / soft, 0.f, 1.f);
          if (k > 0) BlendAt(px_[size_t(yy) * w_ + xx], shadeAt(xx + 0.5f, yy + 0.5f), k);
        }
  };
  if (shadow) layer(o, sx, sy, 2.f, [&](float, float) { return Color(0, 0, 0, st.shadowAlpha); });
  if (o > 0) layer(o, 0, 0, 1.f, [&](float, float) { return st.outline; });
  layer(0, 0, 0, 1.f, [&](float px, float py) { return st.fill.At(px, py); });
}

}  // namespace art
