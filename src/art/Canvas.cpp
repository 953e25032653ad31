#include "art/Canvas.h"

#include <array>
#include <cstdlib>
#include <string>

namespace art {

namespace sdf {

float Polygon(float x, float y, const float* p, int n) {
  float d = 1e30f, s = 1.f;
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const float ex = p[2 * j] - p[2 * i], ey = p[2 * j + 1] - p[2 * i + 1];
    const float wx = x - p[2 * i], wy = y - p[2 * i + 1];
    const float ee = ex * ex + ey * ey;
    const float h = ee > 0 ? std::clamp((wx * ex + wy * ey) / ee, 0.f, 1.f) : 0.f;
    const float bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    const bool c1 = y >= p[2 * i + 1], c2 = y < p[2 * j + 1], c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Arc(float x, float y, float cx, float cy, float r, float t, float a0, float a1) {
  const float dx = x - cx, dy = y - cy;
  float a = std::atan2(dy, dx);
  const float mid = (a0 + a1) * 0.5f, half = std::fabs(a1 - a0) * 0.5f;
  float rel = std::remainder(a - mid, 6.2831853f);
  if (std::fabs(rel) <= half) return std::fabs(Len(dx, dy) - r) - t;
  // Beyond the ends: distance to the nearer end cap.
  const float ea = rel > 0 ? mid + half : mid - half;
  return Len(x - (cx + r * std::cos(ea)), y - (cy + r * std::sin(ea))) - t;
}

float Star(float x, float y, float cx, float cy, float ro, float ri, int points, float rot) {
  std::array<float, 64> p{};
  points = std::clamp(points, 3, 16);
  for (int i = 0; i < points * 2; ++i) {
    const float a = rot + 3.14159265f * float(i) / float(points) - 1.5707963f;
    const float r = (i & 1) ? ri : ro;
    p[2 * i] = cx + r * std::cos(a);
    p[2 * i + 1] = cy + r * std::sin(a);
  }
  return Polygon(x, y, p.data(), points * 2);
}

}  // namespace sdf

Color Canvas::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color::Clear();
  return px_[size_t(y) * w_ + x];
}

void Canvas::Grain(float amount, uint32_t seed) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      Color& c = at(x, y);
      const float k = 1.f + amount * (Hash(x, y, seed) * 2.f - 1.f);
      c.r *= k;
      c.g *= k;
      c.b *= k;
    }
}

std::unique_ptr<Texture> Canvas::ToTexture(bool repeat) const {
  auto t = std::make_unique<Texture>(w_, h_);
  auto& out = t->mutablePixels();
  auto byte = [](float v) { return uint8_t(math::Clamp01(v) * 255.f + 0.5f); };
  for (int y = 0; y < h_; ++y) {
    uint8_t* row = &out[size_t(h_ - 1 - y) * w_ * 4];  // texture rows run bottom-up
    for (int x = 0; x < w_; ++x) {
      const Color& c = px_[size_t(y) * w_ + x];
      row[4 * x] = byte(c.r);
      row[4 * x + 1] = byte(c.g);
      row[4 * x + 2] = byte(c.b);
      row[4 * x + 3] = byte(c.a);
    }
  }
  t->repeat = repeat;
  t->Apply();
  return t;
}

float Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float Noise(float x, float y, int period, uint32_t seed) {
  period = std::max(1, period);
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  int x0, y0, x1, y1;
  if ((period & (period - 1)) == 0) {  // the usual case: a mask instead of divisions
    const int m = period - 1;
    x0 = int(fx) & m, y0 = int(fy) & m, x1 = (x0 + 1) & m, y1 = (y0 + 1) & m;
  } else {
    x0 = ((int(fx) % period) + period) % period, y0 = ((int(fy) % period) + period) % period;
    x1 = (x0 + 1) % period, y1 = (y0 + 1) % period;
  }
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = Hash(x0, y0, seed), b = Hash(x1, y0, seed), c = Hash(x0, y1, seed), d = Hash(x1, y1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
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

struct Seg {
  float ax, ay, bx, by;
};

// Parses a glyph into segments; returns its width in grid units.
float ParseGlyph(char c, std::vector<Seg>& out) {
  const char* s = GlyphStrokes(c);
  if (!s) return c == ' ' ? 2.2f : -1.f;
  float width = 0, px = 0, py = 0;
  bool have = false, single = true;
  std::string text(s);
  size_t i = 0;
  while (i <= text.size()) {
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
    const float y = std::strtof(end + 1, &end);
    i = size_t(end - text.c_str());
    if (have) {
      out.push_back({px, py, x, y});
      single = false;
    }
    px = x;
    py = y;
    have = true;
    width = std::max(width, x);
  }
  return width;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

float Canvas::TextWidth(std::string_view text, float height, float stroke) {
  const float s = height / 6.f, gap = 0.9f;
  float w = 0;
  std::vector<Seg> segs;
  int n = 0;
  for (char ch : text) {
    segs.clear();
    const float gw = ParseGlyph(Upper(ch), segs);
    if (gw < 0) continue;
    w += gw + (ch == ' ' ? 0.f : 2 * stroke) + gap;
    ++n;
  }
  if (n) w -= gap;
  return w * s;
}

void Canvas::Text(std::string_view text, float cx, float y, float height, const Style& st, float stroke) {
  const float s = height / 6.f, r = stroke * s, gap = 0.9f * s;
  struct Glyph {
    std::vector<Seg> segs;
    float x0, x1;
  };
  std::vector<Glyph> glyphs;
  float x = cx - TextWidth(text, height, stroke) * 0.5f;
  for (char ch : text) {
    Glyph g;
    const float gw = ParseGlyph(Upper(ch), g.segs);
    if (gw < 0) continue;
    const float left = x + (ch == ' ' ? 0.f : r);
    for (Seg& sg : g.segs) sg = {left + sg.ax * s, y + sg.ay * s, left + sg.bx * s, y + sg.by * s};
    g.x0 = x;
    g.x1 = x + gw * s + (ch == ' ' ? 0.f : 2 * r);
    x = g.x1 + gap;
    if (!g.segs.empty()) glyphs.push_back(std::move(g));
  }
  auto dist = [&](const Glyph& g) {
    return [&g, r](float px, float py) {
      float d = 1e30f;
      for (const Seg& sg : g.segs) d = std::min(d, sdf::Capsule(px, py, sg.ax, sg.ay, sg.bx, sg.by, r));
      return d;
    };
  };
  const float top = y - r, bottom = y + height + r + s;  // commas hang below the line
  const float o = st.outlineWidth;
  if (st.shadowAlpha > 0)
    for (const Glyph& g : glyphs) {
      auto d = dist(g);
      Fill(g.x0 - o + st.shadowX, top - o + st.shadowY, g.x1 + o + st.shadowX, bottom + o + st.shadowY,
           [&](float px, float py) { return d(px - st.shadowX, py - st.shadowY) - o; },
           Shade::Solid({0, 0, 0, st.shadowAlpha}), 2.f);
    }
  if (o > 0)
    for (const Glyph& g : glyphs) {
      auto d = dist(g);
      Fill(g.x0 - o, top - o, g.x1 + o, bottom + o, [&](float px, float py) { return d(px, py) - o; },
           Shade::Solid(st.outline));
    }
  for (const Glyph& g : glyphs) Fill(g.x0, top, g.x1, bottom, dist(g), st.fill);
}

}  // namespace art
