/*
 * Paints the flat interface pictures onto a Canvas: buttons, icons, a striped ray background, a
 * road scene and side views of vehicles. Shapes are signed distance functions, negative inside,
 * handed to Canvas together with a bounding box and a Style or Shade. Small local helpers build
 * the box and function for polygons, discs and rounded rectangles, while Cartoon, Lettering and
 * Flat build the styles. Nothing is depth-sorted, so the order of calls is the order of layers:
 * backs, rims and glows come first and details last. Coordinates are pixels with y growing
 * downwards, and sizes are mostly fractions of the canvas or of a size argument, so the pictures
 * scale.
 */
#include "art/UiPaint.h"

#include <array>

namespace art::ui {

using namespace pal;

namespace {
const Color kInk = Hex(0x2B1B12);

// Moves a colour towards white: t = 0 leaves it alone, t = 1 gives pure white.
Color Lighter(Color c, float t) { return Mix(c, Color::White(), t); }

template <class D>
void Solid(Canvas& c, float x0, float y0, float x1, float y1, D d, Color col) {
  c.Fill(x0, y0, x1, y1, d, Shade::Solid(col));
}

// p is a flat list x0, y0, x1, y1, …; a trailing odd value is ignored. The box starts inverted, so
// the first point sets all four limits. The distance function borrows p rather than copying it,
// which is enough for the temporary lists callers pass, since they live until the call returns.
void Poly(Canvas& c, const std::vector<float>& p, const Style& s) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = 0; i + 1 < p.size(); i += 2) {
    x0 = std::min(x0, p[i]);
    x1 = std::max(x1, p[i]);
    y0 = std::min(y0, p[i + 1]);
    y1 = std::max(y1, p[i + 1]);
  }
  c.Draw(x0, y0, x1, y1, [&](float x, float y) { return sdf::Polygon(x, y, p.data(), int(p.size() / 2)); }, s);
}

void Disc(Canvas& c, float cx, float cy, float r, const Style& s) {
  c.Draw(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); }, s);
}

// Callers give the top-left corner and full size, whereas RoundBox works from the centre and half
// sizes, hence the halving. r is the corner radius in pixels.
void Rect(Canvas& c, float x, float y, float w, float h, float r, const Style& s) {
  c.Draw(x, y, x + w, y + h, [=](float px, float py) { return sdf::RoundBox(px, py, x + w / 2, y + h / 2, w / 2, h / 2, r); }, s);
}

// With the default outline width of 0 this is a plain filled shape. Shadow and gloss are not
// touched and keep the defaults of Style, unlike in Cartoon.
Style Flat(Color fill, float outline = 0, Color ink = kInk) {
  Style s;
  s.fill = Shade::Solid(fill);
  s.outline = ink;
  s.outlineWidth = outline;
  return s;
}
}  // namespace

// y0 and y1 should be the top and bottom of the shape, because the light-to-dark gradient is
// stretched between them. The outline is a dark tint of the base colour rather than plain ink.
// Shadow offsets follow the outline width: an outline of 5 puts the shadow 4.5 down and 1.5 to the
// right.
Style Cartoon(Color base, float y0, float y1, float outline) {
  Style s;
  s.fill = Shade::Vertical(Lighter(base, 0.35f), Mul(base, 0.8f), y0, y1);
  s.outline = Mix(Mul(base, 0.35f), kInk, 0.5f);
  s.outlineWidth = outline;
  s.shadowY = outline * 0.9f;
  s.shadowX = outline * 0.3f;
  s.shadowAlpha = 0.3f;
  s.gloss = 0.45f;
  return s;
}

// y must be the same top edge that the text is drawn at, or the gradient will not line up with the
// letters. The outline is 9% of the height but at least 2 pixels, so a height of 40 gets 3.6 while
// 20 gets 2 instead of 1.8.
Style Lettering(float y, float height, Color top, Color bottom, Color outline) {
  Style s;
  s.fill = Shade::Vertical(top, bottom, y, y + height);
  s.outline = outline;
  s.outlineWidth = std::max(2.f, height * 0.09f);
  s.shadowX = height * 0.03f;
  s.shadowY = height * 0.07f;
  s.shadowAlpha = 0.35f;
  return s;
}

void WordButton(Canvas& c, Color base, const char* word) {
  // The corner radius equals the half height hh, which makes a pill. On a canvas 100 high, cy is
  // 46 and hh is 40: the face spans 6 to 86 and the rim, shifted by 8, spans 14 to 94. The face
  // must be drawn second so that just the lower 8 pixels of the rim stay visible.
  const float W = float(c.width()), H = float(c.height());
  const float cx = W / 2, cy = H * 0.46f, hw = W / 2 - 8, hh = H * 0.4f;
  // Thick lower rim for a pressable look, then the face.
  c.Draw(8, cy - hh + 8, W - 8, cy + hh + 8, [=](float x, float y) { return sdf::RoundBox(x, y, cx, cy + 8, hw, hh, hh); },
         Flat(Mul(base, 0.55f), 5, Mix(Mul(base, 0.3f), kInk, 0.5f)));
  c.Draw(8, cy - hh, W - 8, cy + hh, [=](float x, float y) { return sdf::RoundBox(x, y, cx, cy, hw, hh, hh); },
         Cartoon(base, cy - hh, cy + hh, 5));
  // Starts at 38% of the canvas height and shrinks in steps of 2 until the word leaves 50 pixels
  // of width free. The limit of 10 ends the loop even if no size fits, so a very long word can
  // still be wider than that.
  float h = H * 0.38f;
  while (Canvas::TextWidth(word, h) > W - 50 && h > 10) h -= 2;
  c.Text(word, cx, cy - h / 2, h, Lettering(cy - h / 2, h, Color::White(), Hex(0xFFF2C0), Mix(Mul(base, 0.3f), kInk, 0.6f)));
}

void RoundButton(Canvas& c, Color base) {
  // All sizes come from the width, so the canvas is expected to be square. With S = 100 the face
  // runs from 5 to 89 and the rim, 6 lower, down to 95, leaving 5 pixels for the outline.
  const float S = float(c.width()), cx = S / 2, cy = S * 0.47f, r = S * 0.42f;
  Disc(c, cx, cy + 6, r, Flat(Mul(base, 0.55f), 5, Mix(Mul(base, 0.3f), kInk, 0.5f)));
  Disc(c, cx, cy, r, Cartoon(base, cy - r, cy + r, 5));
}

void CoinIcon(Canvas& c, float cx, float cy, float s) {
  const float r = s * 0.44f;
  // The darker disc sits slightly lower and is covered by the next one, so just a crescent remains
  // as the thickness of the coin.
  Disc(c, cx, cy + s * 0.03f, r, Flat(Hex(0xC27A10), s * 0.04f));
  Disc(c, cx, cy, r, Cartoon(kGold, cy - r, cy + r, s * 0.04f));
  Disc(c, cx, cy, r * 0.72f, Flat(Hex(0xF5B419), s * 0.02f, Hex(0xC27A10)));
  // A rupee-like mark in strokes: two bars and the diagonal leg.
  const float t = s * 0.045f;
  // Dark, wider version of a stroke; t is the half thickness of the light stroke laid over it by
  // segIn.
  auto seg = [&](float x0, float y0, float x1, float y1) {
    c.Fill(std::min(x0, x1) - t - 3, std::min(y0, y1) - t - 3, std::max(x0, x1) + t + 3, std::max(y0, y1) + t + 3,
           [&](float x, float y) { return sdf::Capsule(x, y, x0, y0, x1, y1, t + s * 0.025f); }, Shade::Solid(Hex(0xB06A08)));
  };
  auto segIn = [&](float x0, float y0, float x1, float y1) {
    c.Fill(std::min(x0, x1) - t, std::min(y0, y1) - t, std::max(x0, x1) + t, std::max(y0, y1) + t,
           [&](float x, float y) { return sdf::Capsule(x, y, x0, y0, x1, y1, t); }, Shade::Solid(Hex(0xFFF4C0)));
  };
  const float u = r * 0.32f;
  // Each row is one stroke as start x, start y, end x, end y, measured from the coin's centre in
  // units of u; negative offsets in y lie above it.
  const std::array<std::array<float, 4>, 4> strokes = {{{cx - u, cy - u * 1.3f, cx + u, cy - u * 1.3f},
                                                        {cx - u, cy - u * 0.45f, cx + u, cy - u * 0.45f},
                                                        {cx - u * 0.9f, cy - u * 0.45f, cx + u * 0.1f, cy - u * 0.45f},
                                                        {cx - u * 0.7f, cy - u * 0.45f, cx + u * 0.8f, cy + u * 1.5f}}};
  // All dark strokes go down before any light one. Drawing dark and light per stroke would let the
  // edge of a later stroke cut across the light part of an earlier one where they meet.
  for (auto& k : strokes) seg(k[0], k[1], k[2], k[3]);
  for (auto& k : strokes) segIn(k[0], k[1], k[2], k[3]);
}

void VoteIcon(Canvas& c, float cx, float cy, float s) {
  const Color blue = Hex(0x2F6FE0);
  Rect(c, cx - s * 0.42f, cy - s * 0.12f, s * 0.84f, s * 0.52f, s * 0.06f, Cartoon(blue, cy - s * 0.12f, cy + s * 0.4f, s * 0.04f));
  // Ballot going into the slot.
  Rect(c, cx - s * 0.2f, cy - s * 0.44f, s * 0.4f, s * 0.36f, s * 0.03f, Flat(Color::White(), s * 0.035f));
  // The slot spans −0.13 s to −0.07 s and the paper ends at −0.08 s, so drawing the slot after the
  // paper hides its lower edge and makes it look inserted.
  Rect(c, cx - s * 0.3f, cy - s * 0.13f, s * 0.6f, s * 0.06f, s * 0.03f, Flat(Hex(0x1A2F6A)));
  Tick(c, cx, cy - s * 0.28f, s * 0.24f, kIndiaGreen, kInk);
  Disc(c, cx, cy + s * 0.16f, s * 0.09f, Flat(Hex(0xFFD21A), s * 0.02f));
}

void FuelIcon(Canvas& c, float cx, float cy, float s) {
  const Color red = Hex(0xE02424);
  const float x0 = cx - s * 0.32f, y0 = cy - s * 0.3f, w = s * 0.64f, h = s * 0.74f;
  // Handle, can body with a chamfered corner, cap and X.
  Rect(c, cx - s * 0.2f, cy - s * 0.44f, s * 0.3f, s * 0.2f, s * 0.06f, Flat(Hex(0xA81818), s * 0.035f));
  Rect(c, cx - s * 0.12f, cy - s * 0.38f, s * 0.14f, s * 0.08f, s * 0.03f, Flat(Color::Clear()));
  // Five points: the top-left corner is replaced by two points 0.08 s along each edge. The body
  // reaches up to −0.3 s and so covers the lower part of the handle, which ends at −0.24 s.
  Poly(c, {x0, y0 + s * 0.08f, x0 + s * 0.08f, y0, x0 + w, y0, x0 + w, y0 + h, x0, y0 + h}, Cartoon(red, y0, y0 + h, s * 0.04f));
  Rect(c, cx + s * 0.16f, cy - s * 0.42f, s * 0.14f, s * 0.14f, s * 0.03f, Flat(Hex(0xFFD21A), s * 0.03f));
  const float t = s * 0.035f, m = s * 0.16f, yc = cy + s * 0.1f;
  // The two passes mirror the slope: k = 0 runs from lower left to upper right, k = 1 from upper
  // left to lower right, which gives the X.
  for (int k = 0; k < 2; ++k) {
    const float sx = k ? 1.f : -1.f;
    c.Fill(cx - m - t, yc - m - t, cx + m + t, yc + m + t,
           [&](float x, float y) { return sdf::Capsule(x, y, cx - m, yc - m * sx, cx + m, yc + m * sx, t); },
           Shade::Solid(Hex(0xA81818)));
  }
}

void DistanceIcon(Canvas& c, float cx, float cy, float s) {
  // Map pin over a little road.
  Poly(c, {cx - s * 0.42f, cy + s * 0.44f, cx - s * 0.1f, cy + s * 0.05f, cx + s * 0.1f, cy + s * 0.05f, cx + s * 0.42f, cy + s * 0.44f},
       Flat(Hex(0x4A4D55), s * 0.03f));
  Rect(c, cx - s * 0.015f, cy + s * 0.12f, s * 0.03f, s * 0.08f, 1, Flat(Color::White()));
  Rect(c, cx - s * 0.02f, cy + s * 0.28f, s * 0.04f, s * 0.1f, 1, Flat(Color::White()));
  const float pr = s * 0.22f, py = cy - s * 0.2f;
  const Color teal = Hex(0x18B8A8);
  // The pin is a union of circle and triangle, made by taking the smaller distance. Drawn as one
  // shape it gets a single outline and gradient; two separate draws would leave an outline running
  // across the join.
  c.Draw(cx - pr, py - pr, cx + pr, cy + s * 0.2f,
         [&](float x, float y) {
           // The upper corners lie about 0.99 pr from the circle's centre (0.85 across, 0.5 down),
           // just inside its edge, so the sides run on from the circle without a notch.
           const float tri[6] = {cx - pr * 0.85f, py + pr * 0.5f, cx + pr * 0.85f, py + pr * 0.5f, cx, cy + s * 0.18f};
           return std::min(sdf::Circle(x, y, cx, py, pr), sdf::Polygon(x, y, tri, 3));
         },
         Cartoon(teal, py - pr, cy + s * 0.18f, s * 0.04f));
  Disc(c, cx, py, pr * 0.42f, Flat(Color::White()));
}

void StarBadge(Canvas& c, float cx, float cy, float s, bool lit) {
  const Color gold = lit ? Hex(0xFFC81E) : Hex(0x9098A4), deep = lit ? Hex(0xD07A10) : Hex(0x5A6270);
  // The glow is painted before the star so that it shows only around it; an unlit badge has none
  // and uses greys.
  if (lit)
    c.Fill(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2, [&](float x, float y) { return sdf::Circle(x, y, cx, cy, s * 0.3f); },
           Shade::Radial(Hex(0xFFF2A0, 0.9f), Hex(0xFFC81E, 0.f), cx, cy, s * 0.5f), s * 0.2f);
  const float ro = s * 0.44f, ri = s * 0.22f;
  Style st = Cartoon(gold, cy - ro, cy + ro, s * 0.04f);
  // Built once outside the distance function, since that function is evaluated again and again
  // while the shape is drawn.
  const sdf::Star star(cx, cy, ro, ri, 5, 0);
  // Subtracting a constant from a distance moves the outline outwards by that amount, here 0.02 s.
  c.Draw(cx - ro, cy - ro, cx + ro, cy + ro, [&](float x, float y) { return star(x, y) - s * 0.02f; }, st);
  // Round tips like a police badge, and the centre seal.
  for (int i = 0; i < 5; ++i) {
    // Starts at −90 degrees, which is straight up because y grows downwards, and steps by 72
    // degrees, so each disc lands on a point of the star.
    const float a = -1.5707963f + 1.2566371f * i;
    Disc(c, cx + std::cos(a) * ro * 0.98f, cy + std::sin(a) * ro * 0.98f, s * 0.045f, Flat(Lighter(gold, 0.3f), s * 0.02f, deep));
  }
  Disc(c, cx, cy + s * 0.02f, s * 0.14f, Flat(lit ? Hex(0x1E4FC8) : Hex(0x6A7280), s * 0.025f, deep));
  Disc(c, cx, cy + s * 0.02f, s * 0.05f, Flat(Lighter(gold, 0.5f)));
}

void Tick(Canvas& c, float cx, float cy, float s, Color col, Color outline) {
  // t is half the stroke's thickness. The tick is two capsules sharing the point b, the lowest of
  // the three, so the corner is round and has no gap.
  const float t = s * 0.12f;
  const float ax = cx - s * 0.4f, ay = cy, bx = cx - s * 0.12f, by = cy + s * 0.3f, ex = cx + s * 0.45f, ey = cy - s * 0.35f;
  auto d = [&](float x, float y) {
    return std::min(sdf::Capsule(x, y, ax, ay, bx, by, t), sdf::Capsule(x, y, bx, by, ex, ey, t));
  };
  // The outline is the same shape grown by 0.06 s and painted first. For s = 100 the half
  // thickness is 18 here and 12 in the coloured pass, leaving a 6 pixel border.
  c.Fill(cx - s, cy - s, cx + s, cy + s, [&](float x, float y) { return d(x, y) - s * 0.06f; }, Shade::Solid(outline));
  c.Fill(cx - s, cy - s, cx + s, cy + s, d, Shade::Solid(col));
}

void Cross(Canvas& c, float cx, float cy, float s, Color col, Color outline) {
  // The arms reach m from the centre in x and y. Outline and colour are layered as in Tick.
  const float t = s * 0.12f, m = s * 0.36f;
  auto d = [&](float x, float y) {
    return std::min(sdf::Capsule(x, y, cx - m, cy - m, cx + m, cy + m, t), sdf::Capsule(x, y, cx - m, cy + m, cx + m, cy - m, t));
  };
  c.Fill(cx - s, cy - s, cx + s, cy + s, [&](float x, float y) { return d(x, y) - s * 0.06f; }, Shade::Solid(outline));
  c.Fill(cx - s, cy - s, cx + s, cy + s, d, Shade::Solid(col));
}

namespace {
// atan2 to within a few thousandths of a radian: plenty for drawing rays, and much cheaper.
float FastAtan2(float y, float x) {
  // Folds the direction into one eighth of the circle, where the ratio a lies in 0 to 1 and a
  // short polynomial suffices, then unfolds it. The unfolding order matters: swap of axes, then
  // negative x, then the sign of y. For y = 1, x = −1 the polynomial gives 0.7852 and the mirror
  // step 2.3564, against an exact 2.3562.
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float mx = std::max(ax, ay), mn = std::min(ax, ay);
  // The origin has no direction; returning here also avoids dividing zero by zero.
  if (mx <= 0) return 0;
  const float a = mn / mx, s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = 1.57079637f - r;
  if (x < 0) r = 3.14159274f - r;
  return y < 0 ? -r : r;
}
}  // namespace

void Sunburst(Canvas& c, float cx, float cy, Color a, Color b, int rays) {
  const float W = float(c.width()), H = float(c.height());
  // Distance from the centre to the farthest corner, so that d below runs from 0 to at most 1
  // wherever the centre lies within the canvas.
  const float maxd = Len(std::max(cx, W - cx), std::max(cy, H - cy));
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // Measures the angle in ray periods, each holding one band of both colours. It jumps by
      // exactly `rays` at the left where the angle wraps; as that is a whole number, the fraction
      // f is unchanged and no seam shows.
      const float ang = FastAtan2(dy, dx) / 6.2831853f * rays;
      const float f = ang - Floor(ang);
      // Gives 0 (colour a) around f = 0.5 and 1 (colour b) near 0 and 1. The factor 40 leaves a
      // narrow ramp at 0.25 and 0.75 that softens the edges: f = 0.26 gives 0.3.
      const float edge = std::clamp((std::fabs(f - 0.5f) - 0.25f) * 40.f, -1.f, 1.f) * 0.5f + 0.5f;
      Color col = Mix(a, b, edge);
      const float d = std::sqrt(dx * dx + dy * dy) / maxd;
      col = Mix(Lighter(col, 0.35f), Mul(col, 0.75f), d);  // glow in the middle, darker corners
      // Overwrites the pixel instead of blending, so this has to be painted before anything else
      // on the canvas.
      c.at(x, y) = col;
    }
}

void RoadScene(Canvas& c, float horizon, Color skyTop, Color skyBottom, bool night) {
  // horizon is a fraction of the canvas height and must stay below 1, because the road's slope
  // further down divides by H − hy. Layers are then painted from far to near.
  const float W = float(c.width()), H = float(c.height()), hy = H * horizon;
  // A constant negative distance counts as inside everywhere, so the whole box is filled. The 2
  // extra pixels overlap the ground and prevent a gap at the horizon.
  c.Fill(0, 0, W, hy + 2, [](float, float) { return -1.f; }, Shade::Vertical(skyTop, skyBottom, 0, hy));
  // Sun (or moon) and a few clouds.
  const float sr = W * 0.09f, sx = W * 0.72f, sy = hy * 0.45f;
  c.Fill(sx - sr * 3, sy - sr * 3, sx + sr * 3, sy + sr * 3, [&](float x, float y) { return sdf::Circle(x, y, sx, sy, sr); },
         Shade::Radial(Hex(night ? 0xE0E8FF : 0xFFF4B0, 0.8f), Hex(0xFFFFFF, 0.f), sx, sy, sr * 3), sr * 1.5f);
  Disc(c, sx, sy, sr, Flat(night ? Hex(0xF2F4FF) : Hex(0xFFE45A)));
  if (!night)
    for (int i = 0; i < 3; ++i) {
      const float cx = W * (0.15f + 0.3f * i), cy = hy * (0.25f + 0.15f * (i % 2)), s = W * 0.05f;
      // One union of four shapes rather than four draws: the fill is slightly transparent, and
      // overlapping puffs would otherwise show as denser patches.
      c.Draw(cx - s * 3, cy - s * 2, cx + s * 3, cy + s, [&](float x, float y) {
        return std::min({sdf::Circle(x, y, cx - s, cy, s), sdf::Circle(x, y, cx + s * 0.2f, cy - s * 0.5f, s * 1.3f),
                         sdf::Circle(x, y, cx + s * 1.4f, cy, s * 0.9f), sdf::RoundBox(x, y, cx, cy + s * 0.4f, s * 2.2f, s * 0.5f, s * 0.5f)});
      }, Flat(Hex(0xFFFFFF, 0.9f)));
    }
  else
    for (int i = 0; i < 60; ++i) {
      // The second argument of Hash differs for x, y and size, so the three do not follow one
      // another for the same star.
      const float x = Hash(i, 1, 3) * W, y = Hash(i, 2, 3) * hy * 0.9f;
      Disc(c, x, y, 0.8f + Hash(i, 3, 3) * 1.2f, Flat(Hex(0xFFFFFF, 0.8f)));
    }
  // Hills and a skyline.
  const Color hill = night ? Hex(0x1E3A3A) : Hex(0x6CC04A), hill2 = night ? Hex(0x163030) : Hex(0x4FA83A);
  c.Fill(0, hy - H * 0.08f, W, hy + 2, [&](float x, float y) { return y - (hy - H * 0.03f - std::sin(x / W * 9.f) * H * 0.02f); },
         Shade::Solid(hill));
  // Blocks start every 7% of the width and vary in width and height by Hash. Anything reaching
  // below the horizon, including low windows at night, is covered by the ground painted
  // afterwards.
  for (int i = 0; i < 14; ++i) {
    const float bw = W * (0.04f + 0.03f * Hash(i, 5, 1)), bh = H * (0.03f + 0.07f * Hash(i, 6, 1));
    const float bx = W * (0.02f + 0.07f * i);
    Rect(c, bx, hy - bh, bw, bh + 2, 1, Flat(night ? Hex(0x2A2F55) : Hex(0x9FB6D8)));
    if (night)
      for (int k = 0; k < 3; ++k)
        Rect(c, bx + bw * 0.3f, hy - bh + 4 + k * 8, 3, 3, 0, Flat(Hex(0xFFE07A)));
  }
  c.Fill(0, hy - 2, W, H, [](float, float) { return -1.f; }, Shade::Vertical(hill2, night ? Hex(0x102420) : Hex(0x3E9A2C), hy, H));
  // The road narrowing to the horizon, with kerbs and dashes.
  const float vx = W * 0.5f;
  // At the bottom edge the half width is 0.75 W, so the road runs off both sides. For W = 400, H =
  // 300 and a horizon of 0.5 this is 300 / 150 = 2 pixels per row.
  const float k = (W * 0.75f) / (H - hy);  // half width per pixel below the horizon
  const float asphalt[8] = {vx - 2, hy, vx + 2, hy, vx + k * (H - hy), H, vx - k * (H - hy), H};
  c.Fill(0, hy, W, H, [&](float x, float y) { return sdf::Polygon(x, y, asphalt, 4); }, Shade::Vertical(Hex(0x6A6D75), Hex(0x44474F), hy, H));
  for (float side : {-1.f, 1.f}) {
    // side mirrors the corners, so the two kerbs wind in opposite directions. The outer edge grows
    // 1.1 times as fast as the road, which widens the kerb towards the viewer.
    const float kerb[8] = {vx + side * 2, hy, vx + side * 4, hy, vx + side * k * 1.1f * (H - hy), H, vx + side * k * (H - hy), H};
    c.Fill(0, hy, W, H, [&](float x, float y) { return sdf::Polygon(x, y, kerb, 4); }, Shade::Solid(Hex(0xFFC928)));
  }
  // The power of 1.8 squeezes the dashes together near the horizon: the first covers under 1% of
  // the ground's height, the last about 8%, from 0.83 to 0.91.
  for (int i = 0; i < 8; ++i) {
    // Dashes get longer as they come closer.
    const float t0 = std::pow((i + 0.2f) / 8.f, 1.8f), t1 = std::pow((i + 0.6f) / 8.f, 1.8f);
    const float y0 = hy + (H - hy) * t0, y1 = hy + (H - hy) * t1;
    // Half width is 4% of the road's at that row plus one pixel, which keeps the far dashes from
    // vanishing.
    const float w0 = 1 + k * (y0 - hy) * 0.04f, w1 = 1 + k * (y1 - hy) * 0.04f;
    const float dash[8] = {vx - w0, y0, vx + w0, y0, vx + w1, y1, vx - w1, y1};
    c.Fill(vx - w1 - 1, y0, vx + w1 + 1, y1, [&](float x, float y) { return sdf::Polygon(x, y, dash, 4); }, Shade::Solid(Hex(0xF6F6F0)));
  }
  // Palms along both verges.
  for (int i = 0; i < 3; ++i)
    for (float side : {-1.f, 1.f}) {
      // Depth below the horizon: 0.25, 0.6, 0.95. Nearer palms come later and so overlap farther
      // ones. The base lies at 1.25 times the road's half width plus 12, outside the kerb.
      const float t = 0.25f + 0.35f * i;
      const float bx = vx + side * (k * (H - hy) * t * 1.25f + 12), by = hy + (H - hy) * t, h = (H - hy) * t * 1.3f + 20;
      const float lean = side * h * 0.12f;
      c.Fill(bx - 20, by - h, bx + 20 + std::fabs(lean), by,
             [&](float x, float y) { return sdf::Capsule(x, y, bx, by, bx + lean, by - h, h * 0.035f); },
             Shade::Solid(night ? Hex(0x3A2A1A) : Hex(0x8A5A34)));
      const float tx = bx + lean, ty = by - h;
      for (int f = 0; f < 7; ++f) {
        // The angles sweep the upper half circle, where sine is negative and therefore points up.
        // Adding 0.12 h afterwards makes the fronds droop: the middle one ends about 0.13 h above
        // the trunk's top, the first about 0.08 h below it.
        const float a = 3.14159f * (1.05f + f / 6.f * 0.9f) + (f % 2) * 0.1f;
        const float ex = tx + std::cos(a) * h * 0.38f, ey = ty + std::sin(a) * h * 0.25f + h * 0.12f;
        c.Fill(std::min(tx, ex) - 10, std::min(ty, ey) - 10, std::max(tx, ex) + 10, std::max(ty, ey) + 10,
               [&](float x, float y) { return sdf::Capsule(x, y, tx, ty, ex, ey, h * 0.04f); },
               Shade::Solid(night ? Hex(0x10401A) : ((f % 2) ? Hex(0x2FA83A) : Hex(0x1F7F2B))));
      }
    }
}

void VehicleSide(Canvas& c, Vehicle v, float x, float ground, float L) {
  // All shapes below use these units, with x from the tail (0) to the nose (100) and y counted
  // upwards from the ground. The local helpers flip y: for L = 200 a part at y0 = 26, 22 high, has
  // its top 96 pixels above the ground line.
  const float u = L / 100.f;  // drawing units: the vehicle is 100 long
  auto R = [&](float x0, float y0, float w, float h, float r, Color col, float o = 2.5f) {
    Rect(c, x + x0 * u, ground - (y0 + h) * u, w * u, h * u, r * u, Cartoon(col, ground - (y0 + h) * u, ground - y0 * u, o * u));
  };
  auto F = [&](float x0, float y0, float w, float h, float r, Color col) {
    Rect(c, x + x0 * u, ground - (y0 + h) * u, w * u, h * u, r * u, Flat(col));
  };
  // The centre is one radius above the ground, so wheels of any size touch it.
  auto wheel = [&](float cx, float r) {
    Disc(c, x + cx * u, ground - r * u, r * u, Flat(kTyre, 2.5f * u));
    Disc(c, x + cx * u, ground - r * u, r * 0.5f * u, Flat(kHub, 1.5f * u));
  };
  // Soft shadow under the vehicle.
  c.Fill(x - 5 * u, ground - 4 * u, x + 105 * u, ground + 4 * u,
         [&](float px, float py) { return sdf::RoundBox(px, py, x + 50 * u, ground, 52 * u, 3 * u, 3 * u); },
         Shade::Solid({0, 0, 0, 0.3f}), 4 * u);
  // There is no default case: a new Vehicle value without its own case would get the shadow alone.
  switch (v) {
    case Vehicle::Rickshaw: {
      // Takes the points by value because it converts them to pixels in place. Its gradient always
      // spans 75 units above the ground, not the panel's own height, so the panels are shaded
      // alike.
      auto P = [&](std::vector<float> pts, Color col, float outline) {
        for (size_t i = 0; i < pts.size(); i += 2) {
          pts[i] = x + pts[i] * u;
          pts[i + 1] = ground - pts[i + 1] * u;
        }
        Poly(c, pts, Cartoon(col, ground - 75 * u, ground, outline * u));
      };
      // Rounded yellow hood over the passenger bench, open at the side.
      R(4, 30, 74, 44, 16, kRickshawYellow);
      // The dark area is painted over the yellow hood to form the opening; seat and driver follow
      // inside it, and the green tub then covers their lower part.
      F(26, 36, 44, 26, 6, Hex(0x2A2A30));
      F(30, 36, 22, 14, 3, kSeat);
      F(50, 36, 10, 18, 3, kKhaki);
      Disc(c, x + 55 * u, ground - 60 * u, 5 * u, Flat(kSkin, 1.5f * u));
      // Green tub and the cowl that narrows over the single front wheel.
      R(6, 10, 68, 26, 8, kRickshawGreen);
      P({64, 12, 96, 12, 99, 22, 92, 30, 80, 56, 70, 62, 64, 62}, kRickshawGreen, 2.5f);
      P({71, 62, 81, 56, 84, 58, 75, 66}, kGlass, 1.2f);  // windscreen edge
      F(93, 22, 5, 6, 2, kHeadlight);
      F(2, 18, 4, 6, 1, kTaillight);
      F(10, 22, 58, 3, 1, kWhitePaint);
      wheel(22, 10);
      wheel(86, 9);
      break;
    }
    case Vehicle::Taxi:
    case Vehicle::Police:
    case Vehicle::Politician: {
      // These three share one body and differ in colours and fittings. The cabin reaches down to
      // 26 and the lower body up to 30, so drawing the body second hides the seam.
      const Color low = v == Vehicle::Taxi ? kTaxiBlack : kWhitePaint;
      const Color top = v == Vehicle::Taxi ? kTaxiYellow : kWhitePaint;
      R(22, 26, 52, 22, 10, top);
      F(28, 30, 20, 14, 4, kGlass);
      F(52, 30, 17, 14, 4, kGlass);
      R(0, 8, 100, 22, 9, low);
      if (v == Vehicle::Taxi) {
        R(38, 48, 20, 7, 2, kTaxiYellow);
        // Ten squares from x = 10 to 90 alternate between two rows, at 16 and 20; the black body
        // showing between them completes the chequered band.
        for (int i = 0; i < 10; ++i) F(10 + i * 8.f, 16 + (i % 2) * 4.f, 8, 4, 0, kTaxiYellow);
      } else if (v == Vehicle::Police) {
        F(6, 14, 88, 7, 2, kPoliceBlue);
        R(40, 48, 8, 6, 2, kSirenRed);
        R(48, 48, 8, 6, 2, kSirenBlue);
      } else {
        F(4, 20, 92, 2, 1, kChrome);
        R(56, 48, 8, 9, 4, kSirenRed);
        // The pole stands at x = 90 and the three flag bands, each 2.5 high, stretch back from it
        // to 76, trailing behind a car that faces right.
        F(90, 30, 1.5f, 26, 0.5f, kChrome);
        F(76, 50, 14, 2.5f, 0, kSaffron);
        F(76, 47.5f, 14, 2.5f, 0, Color::White());
        F(76, 45, 14, 2.5f, 0, kIndiaGreen);
      }
      F(95, 20, 5, 5, 2, kHeadlight);
      F(0, 20, 4, 5, 1, kTaillight);
      wheel(20, 11);
      wheel(80, 11);
      break;
    }
    case Vehicle::Ambulance: {
      R(0, 8, 72, 52, 6, kWhitePaint);
      R(66, 8, 34, 34, 10, kWhitePaint);
      F(74, 28, 18, 12, 4, kGlass);
      F(0, 18, 100, 6, 1, kCrossRed);
      // Both bars are 24 by 8 and centred on (34, 42), so they form an even cross on the rear box.
      F(30, 30, 8, 24, 1, kCrossRed);
      F(22, 38, 24, 8, 1, kCrossRed);
      R(54, 60, 8, 5, 2, kSirenRed);
      R(62, 60, 8, 5, 2, kSirenBlue);
      F(96, 20, 4, 5, 2, kHeadlight);
      wheel(18, 11);
      wheel(82, 11);
      break;
    }
  }
}

}  // namespace art::ui
