#pragma once
/// A float RGBA painting surface (origin top-left, y down) with anti-aliased shapes given as signed
/// distance functions, and the cartoon treatments the UI uses: outline, drop shadow, gloss.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Texture.h"

namespace art {

/// Signed distances in pixels (negative inside).
/// Largest integer not above v, without a library call (the painter calls it per pixel).
inline float Floor(float v) {
  const float t = float(int(v));
  return t > v ? t - 1.f : t;
}
/// v modulo m for m > 0, in [0, m).
inline float Wrap(float v, float m) { return v - m * Floor(v / m); }

/// Length of (x, y); plain sqrt, as the painter's inputs are small and finite.
inline float Len(float x, float y) { return std::sqrt(x * x + y * y); }

namespace sdf {
inline float Circle(float x, float y, float cx, float cy, float r) { return Len(x - cx, y - cy) - r; }
/// Rectangle centred at (cx, cy), half sizes (hw, hh), corner radius r.
inline float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  r = std::min({r, hw, hh});
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return Len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}
/// Distance to the segment a–b, minus r (a capsule).
inline float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float dd = dx * dx + dy * dy;
  const float h = dd > 0 ? std::clamp((px * dx + py * dy) / dd, 0.f, 1.f) : 0.f;
  return Len(px - dx * h, py - dy * h) - r;
}
/// Simple polygon (either winding), points as x0, y0, x1, y1, …
float Polygon(float x, float y, const float* pts, int n);
/// Ring arc around (cx, cy) of radius r and half thickness t, from angle a0 to a1 (radians, y down).
float Arc(float x, float y, float cx, float cy, float r, float t, float a0, float a1);
/// Regular star with `points` tips (its outline worked out once, then measured per pixel).
struct Star {
  Star(float cx, float cy, float rOuter, float rInner, int points, float rotation);
  float operator()(float x, float y) const { return Polygon(x, y, p, n); }
  float p[64];
  int n;
};
}  // namespace sdf

/// Colour as a function of the pixel position.
struct Shade {
  enum Kind { kSolid, kVertical, kRadial } kind = kSolid;
  Color a, b;
  float p0 = 0, p1 = 1, cx = 0, cy = 0;
  static Shade Solid(Color c) { return {kSolid, c, c}; }
  /// `top` at y0 fading to `bottom` at y1.
  static Shade Vertical(Color top, Color bottom, float y0, float y1) { return {kVertical, top, bottom, y0, y1}; }
  static Shade Radial(Color inner, Color outer, float cx, float cy, float r) { return {kRadial, inner, outer, 0, r, cx, cy}; }
  Color At(float x, float y) const {
    if (kind == kSolid) return a;
    const float t = kind == kVertical ? (y - p0) / std::max(1e-3f, p1 - p0) : Len(x - cx, y - cy) / std::max(1e-3f, p1);
    return math::Lerp(a, b, t);
  }
};

/// Cartoon treatment of one shape.
struct Style {
  Shade fill = Shade::Solid(Color::White());
  Color outline = Color::Clear();
  float outlineWidth = 0;
  float shadowX = 0, shadowY = 0, shadowAlpha = 0;
  float gloss = 0;  ///< strength of the white highlight over the shape's upper part
};

class Canvas {
public:
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, Color::Clear()) {}
  int width() const { return w_; }
  int height() const { return h_; }
  Color& at(int x, int y) { return px_[size_t(y) * w_ + x]; }
  Color get(int x, int y) const;
  void Clear(Color c) { std::fill(px_.begin(), px_.end(), c); }
  /// Source-over blend of c at coverage k.
  void Blend(int x, int y, Color c, float k) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) BlendAt(px_[size_t(y) * w_ + x], c, k);
  }

  /// Fills the shape `dist` within the box (x0, y0)–(x1, y1); `soft` widens the edge ramp (blur).
  template <class Dist>
  void Fill(float x0, float y0, float x1, float y1, Dist dist, const Shade& shade, float soft = 1.f) {
    const int ix0 = std::max(0, int(std::floor(x0 - soft - 1))), iy0 = std::max(0, int(std::floor(y0 - soft - 1)));
    const int ix1 = std::min(w_, int(std::ceil(x1 + soft + 1))), iy1 = std::min(h_, int(std::ceil(y1 + soft + 1)));
    // Distances change no faster than the distance travelled, so one sample decides a whole block that
    // lies well clear of the edge (the margin allows for shapes that are only nearly exact).
    constexpr int kB = 8;
    const float margin = 1.5f * kB * 0.7072f + soft * 0.5f + 1.f;
    for (int by = iy0; by < iy1; by += kB)
      for (int bx = ix0; bx < ix1; bx += kB) {
        const int ex = std::min(bx + kB, ix1), ey = std::min(by + kB, iy1);
        const float dc = dist(0.5f * (bx + ex), 0.5f * (by + ey));
        if (dc > margin) continue;
        const bool inside = dc < -margin;
        if (inside && shade.kind == Shade::kSolid && shade.a.a >= 1.f) {  // opaque block: plain copy
          for (int y = by; y < ey; ++y) std::fill(&px_[size_t(y) * w_ + bx], &px_[size_t(y) * w_ + ex], shade.a);
          continue;
        }
        for (int y = by; y < ey; ++y)
          for (int x = bx; x < ex; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float k = inside ? 1.f : std::clamp(0.5f - dist(fx, fy) / soft, 0.f, 1.f);
            if (k > 0) BlendAt(px_[size_t(y) * w_ + x], shade.At(fx, fy), k);
          }
      }
  }
  /// Shadow, outline, fill and gloss of one shape in that order.
  template <class Dist>
  void Draw(float x0, float y0, float x1, float y1, Dist dist, const Style& s) {
    const float o = s.outlineWidth;
    if (s.shadowAlpha > 0) {
      const float sx = s.shadowX, sy = s.shadowY;
      Fill(x0 - o + sx, y0 - o + sy, x1 + o + sx, y1 + o + sy,
           [&](float x, float y) { return dist(x - sx, y - sy) - o; }, Shade::Solid({0, 0, 0, s.shadowAlpha}), 3.f);
    }
    if (o > 0) Fill(x0 - o, y0 - o, x1 + o, y1 + o, [&](float x, float y) { return dist(x, y) - o; }, Shade::Solid(s.outline));
    Fill(x0, y0, x1, y1, dist, s.fill);
    if (s.gloss > 0) {
      const float cut = y0 + (y1 - y0) * 0.45f, inset = std::max(2.f, (y1 - y0) * 0.07f);
      Fill(x0, y0, x1, cut, [&](float x, float y) { return std::max(dist(x, y) + inset, y - cut); },
           Shade::Vertical({1, 1, 1, s.gloss}, {1, 1, 1, s.gloss * 0.15f}, y0, cut), 1.5f);
    }
  }
  /// Multiplies brightness by 1 ± amount of hashed noise (a painted grain), leaving alpha alone.
  void Grain(float amount, uint32_t seed);

  /// Text in the game's block letters, centred on cx with its cap height from y to y + height.
  void Text(std::string_view text, float cx, float y, float height, const Style& s, float stroke = 0.62f);
  /// Width the text would take.
  static float TextWidth(std::string_view text, float height, float stroke = 0.62f);

  std::unique_ptr<Texture> ToTexture(bool repeat = false) const;

private:
  static void BlendAt(Color& d, const Color& c, float k) {
    const float sa = std::clamp(c.a * k, 0.f, 1.f);
    if (sa >= 1.f || d.a <= 0.f) {
      d = {c.r, c.g, c.b, sa};
      return;
    }
    const float oa = sa + d.a * (1 - sa);
    const float kd = d.a * (1 - sa), inv = 1.f / oa;
    d = {(c.r * sa + d.r * kd) * inv, (c.g * sa + d.g * kd) * inv, (c.b * sa + d.b * kd) * inv, oa};
  }
  int w_, h_;
  std::vector<Color> px_;
};

/// Fbm with its lattice values computed once: for loops over every pixel of a picture.
class NoiseField {
public:
  NoiseField(int period, int octaves, uint32_t seed);
  /// The same value as Fbm(x, y, period, octaves, seed).
  float operator()(float x, float y) const;

private:
  struct Octave {
    int period, mask;
    std::vector<float> v;
  };
  std::vector<Octave> octaves_;
  float norm_ = 1;
};

/// Smooth value noise in 0 … 1 that repeats every `period` units on both axes.
float Noise(float x, float y, int period, uint32_t seed);
/// Sum of octaves of Noise, still periodic; in about 0 … 1.
float Fbm(float x, float y, int period, int octaves, uint32_t seed);
/// A hash of integers in 0 … 1.
float Hash(int x, int y, uint32_t seed);

}  // namespace art
