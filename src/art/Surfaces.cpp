// Road, verge, skies and particles.
#include "art/Canvas.h"
#include "art/Catalog.h"
#include "art/Palette.h"

namespace art {

namespace {

using namespace pal;

constexpr int kRoadW = 256, kRoadH = 512;
// The scales differ: 256 / 6 is about 43 pixels per metre across, 512 / 8 is 64 along. Code that
// places things on the road therefore works in metres.
constexpr float kMetresAcross = 6.f, kMetresAlong = 8.f;

// What lies at a point of the road picture: 0 asphalt, 1 paint, 2 kerb, 3 shoulder. Kerb stones
// alternate black and yellow every metre.
struct RoadCell {
  int kind;
  // Has a meaning for kerb cells (kind 2); the other kinds set it to false.
  bool yellow;
};
// Takes pixel-centre coordinates and tests from the outside inwards, so each test can rely on the
// earlier ones having failed. The colour and the height picture both ask this function, which
// keeps paint and bumps aligned.
RoadCell RoadAt(float px, float py) {
  const float x = px / kRoadW * kMetresAcross - 3.f;  // −3 … 3
  // Pattern edges are kept off the picture's top and bottom rows, so the seam of the repeat never shows.
  const float z = py / kRoadH * kMetresAlong + 0.5f;  // 0.5 … 8.5
  const float ax = std::fabs(x);
  if (ax > 2.18f) return {3, false};
  // z is positive here, so the remainder is 0 or 1; stone 0, from z = 0 to 1, is yellow.
  if (ax > 2.0f) return {2, int(Floor(z)) % 2 == 0};
  if (ax > 1.86f && ax < 1.94f) return {1, false};  // edge line
  // The three lanes fill -2 to 2, each 4/3 m wide, so their dividers lie at ±0.667; taking the
  // absolute value of x covers both with one test.
  const float lane = 4.f / 3.f * 0.5f;              // dashes between the three lanes
  // Two metres of paint, then two metres of gap.
  if (std::fabs(ax - lane) < 0.05f && Wrap(z, 4.f) < 2.f) return {1, false};
  return {0, false};
}

// Height of one picture pixel. Paint stands on a raised base and keeps 0.3 of the asphalt's grain,
// so the surface still shows through; the kerb is flat.
float RoadHeightAt(int x, int y, const NoiseField& grainN, const NoiseField& shoulderN) {
  const RoadCell c = RoadAt(x + 0.5f, y + 0.5f);
  const float grain = grainN(x * 0.25f, y * 0.25f) * 0.35f + Hash(x, y, 5) * 0.15f;
  switch (c.kind) {
    case 1: return 0.55f + grain * 0.3f;
    case 2: return 0.95f;
    case 3: return 0.3f + shoulderN(x * 0.25f, y * 0.25f) * 0.5f;
    default: return grain;
  }
}

// Heights of the whole picture, wrapping at its edges.
struct RoadHeights {
  // Row after row, starting with the top row of the picture.
  std::vector<float> h;
  // Computed once in advance, because the normal map reads five heights per pixel and would
  // otherwise evaluate the noise again for each.
  RoadHeights() : h(size_t(kRoadW) * kRoadH) {
    const NoiseField grainN(64, 2, 11), shoulderN(128, 2, 17);
    for (int y = 0; y < kRoadH; ++y)
      for (int x = 0; x < kRoadW; ++x) h[size_t(y) * kRoadW + x] = RoadHeightAt(x, y, grainN, shoulderN);
  }
  float operator()(int x, int y) const {
    // The second modulo handles negative input: -1 % 256 is -1, which becomes 255, the opposite
    // edge.
    x = (x % kRoadW + kRoadW) % kRoadW;
    y = (y % kRoadH + kRoadH) % kRoadH;
    return h[size_t(y) * kRoadW + x];
  }
};

std::unique_ptr<Texture> RoadTexture() {
  Canvas c(kRoadW, kRoadH);
  const Color asphalt = Hex(0x4A4D55), paint = Hex(0xF6F6F0), yellow = Hex(0xFFC928), black = Hex(0x24242A),
              shoulder = Hex(0x9C8A6A);
  const NoiseField asphaltN(32, 2, 3), shoulderN(64, 2, 21);  // 32 cells span the 512 rows: the picture tiles
  for (int y = 0; y < kRoadH; ++y)
    for (int x = 0; x < kRoadW; ++x) {
      const RoadCell cell = RoadAt(x + 0.5f, y + 0.5f);
      const float n = asphaltN(x / 16.f, y / 16.f);
      const float fine = Hash(x, y, 9);
      Color col;
      switch (cell.kind) {
        case 1: col = Mul(paint, 0.9f + 0.1f * fine); break;
        case 2: {
          col = cell.yellow ? yellow : black;
          // Bevel the kerb stones: lighter inner edge, a dark joint between stones.
          const float z = (y + 0.5f) / kRoadH * kMetresAlong + 0.5f;
          if (std::fabs(z - std::round(z)) < 0.03f) col = Mul(col, 0.6f);  // joint between stones
          col = Mul(col, 0.92f + 0.08f * fine);
          break;
        }
        case 3: col = Mul(shoulder, 0.8f + 0.35f * shoulderN(x * 0.125f, y * 0.125f) + 0.1f * fine); break;
        default: {
          // Tyre tracks darken the middle of each lane slightly.
          const float xm = (x + 0.5f) / kRoadW * kMetresAcross - 3.f;
          // Distance from the middle of the pixel's own lane: xm = 0 gives Wrap(2, 4/3) = 0.667
          // and so 0.
          const float laneCentre = std::fabs(Wrap(xm + 2.f, 4.f / 3.f) - 2.f / 3.f);
          // Two darker bands per lane, from 0.18 to 0.42 m on either side of its middle.
          const float track = std::fabs(laneCentre - 0.3f) < 0.12f ? 0.93f : 1.f;
          col = Mul(asphalt, (0.85f + 0.3f * n + 0.12f * (fine - 0.5f)) * track);
          if (fine > 0.985f) col = Mix(col, Hex(0xB0B0B8), 0.5f);  // pale chips
        }
      }
      c.at(x, y) = col;
    }
  return c.ToTexture(true);
}

// Tangent-space normal map of the road (RGB), with the height itself in alpha.
std::unique_ptr<Texture> RoadBump() {
  auto t = std::make_unique<Texture>(kRoadW, kRoadH);
  auto& px = t->mutablePixels();
  const float strength = 2.5f;
  const RoadHeights RoadHeight;
  for (int ty = 0; ty < kRoadH; ++ty) {
    // Texture rows start at the bottom and picture rows at the top, so texture row 0 takes picture
    // row 511.
    const int y = kRoadH - 1 - ty;  // picture row of this texture row
    for (int x = 0; x < kRoadW; ++x) {
      // A central difference across both neighbours. At the picture's border the lookup wraps, so
      // the slope continues from the opposite edge.
      const float dx = (RoadHeight(x + 1, y) - RoadHeight(x - 1, y)) * 0.5f;
      const float dv = (RoadHeight(x, y - 1) - RoadHeight(x, y + 1)) * 0.5f;  // v runs up the picture
      // The normal leans away from rising ground, hence the minus signs; strength exaggerates the
      // slope. Level ground gives (0, 0, 1), stored as 128, 128, 255.
      const Vector3 n = math::Normalized({-dx * strength, -dv * strength, 1.f});
      uint8_t* p = &px[(size_t(ty) * kRoadW + x) * 4];
      // Maps -1 … 1 to 0 … 255; the last 0.5 rounds, since the cast cuts off the fraction.
      p[0] = uint8_t((n.x * 0.5f + 0.5f) * 255.f + 0.5f);
      p[1] = uint8_t((n.y * 0.5f + 0.5f) * 255.f + 0.5f);
      p[2] = uint8_t((n.z * 0.5f + 0.5f) * 255.f + 0.5f);
      // Clamped first, because converting a float outside the byte's range is undefined.
      p[3] = uint8_t(math::Clamp01(RoadHeight(x, y)) * 255.f + 0.5f);
    }
  }
  t->repeat = true;
  t->Apply();
  return t;
}

// Grass with dry patches, blades and a few flowers; tiles on both axes.
std::unique_ptr<Texture> GroundTexture() {
  const int S = 256;
  Canvas c(S, S);
  const Color grass = Hex(0x5DB83A), deep = Hex(0x3E9A2C), dry = Hex(0xB9A560);
  // The cell counts match the divisors below: 8 cells of 32 pixels and 4 cells of 64 both span
  // exactly 256, which lets the noise join up at the edges. Change S, counts and divisors
  // together.
  const NoiseField tone(8, 3, 41), patches(4, 2, 77);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float n = tone(x / 32.f, y / 32.f);
      // No dry grass up to a noise value of 0.55, full strength from 0.75.
      const float patch = math::Clamp01((patches(x / 64.f, y / 64.f) - 0.55f) * 5.f);
      Color col = Mix(Mix(deep, grass, n), dry, patch * 0.8f);
      col = Mul(col, 0.9f + 0.2f * Hash(x, y, 3));
      c.at(x, y) = col;
    }
  // Blades: short light strokes, wrapped at the edges so that the picture tiles.
  for (int i = 0; i < 900; ++i) {
    // The second argument of Hash gives each property of blade i its own value, and the fixed seed
    // makes the picture come out the same each time.
    const float x = Hash(i, 1, 99) * S, y = Hash(i, 2, 99) * S, lean = (Hash(i, 3, 99) - 0.5f) * 4.f;
    const Color blade = Hash(i, 4, 99) > 0.5f ? Hex(0x7ED957, 0.8f) : Hex(0x2F7F22, 0.7f);
    for (int ox : {-S, 0, S})
      for (int oy : {-S, 0, S}) {
        const float bx = x + ox, by = y + oy;
        // A blade reaches less than 7 pixels from its root, so a copy rooted more than 8 outside
        // cannot touch the picture.
        if (bx < -8 || bx > S + 8 || by < -8 || by > S + 8) continue;
        c.Fill(bx - 3, by - 7, bx + 3, by + 1,
               [&](float px, float py) { return sdf::Capsule(px, py, bx, by, bx + lean, by - 6, 0.7f); },
               Shade::Solid(blade));
      }
  }
  for (int i = 0; i < 40; ++i) {
    // Flowers stay 8 pixels from the edges and are under 2 in radius, so they need no wrapped
    // copies.
    const float x = 8 + Hash(i, 5, 7) * (S - 16), y = 8 + Hash(i, 6, 7) * (S - 16);
    const Color petal = Hash(i, 7, 7) > 0.5f ? Hex(0xFFF07A) : Hex(0xFFFFFF);
    c.Fill(x - 3, y - 3, x + 3, y + 3, [&](float px, float py) { return sdf::Circle(px, py, x, y, 1.8f); },
           Shade::Solid(petal));
  }
  return c.ToTexture(true);
}

// Skies: u runs round the horizon, v from the horizon (bottom row) to the zenith (top row).
std::unique_ptr<Texture> Sky(Color zenith, Color mid, Color horizon, int kind) {
  const int W = 128, H = 128;
  Canvas c(W, H);
  for (int y = 0; y < H; ++y) {
    const float t = 1.f - (y + 0.5f) / H;  // 0 at the horizon
    // Both ramps give mid at t = 0.35, so they join without an edge.
    const Color col = t < 0.35f ? Mix(horizon, mid, t / 0.35f) : Mix(mid, zenith, (t - 0.35f) / 0.65f);
    for (int x = 0; x < W; ++x) c.at(x, y) = col;
  }
  if (kind == 1) {  // day: soft clouds, periodic across u
    const NoiseField clouds(8, 3, 5);
    for (int y = 0; y < H; ++y) {
      const float t = 1.f - (y + 0.5f) / H;
      // Clouds are strongest at t = 0.3 and fade to nothing at 0.08 and 0.52, clear of the horizon
      // and the zenith.
      const float band = math::Clamp01(1.f - std::fabs(t - 0.3f) / 0.22f);
      for (int x = 0; x < W; ++x) {
        // 128 / 16 is 8 cells, the period of the noise, so the clouds close round the horizon. The
        // smaller divisor for y makes them wider than tall.
        const float n = clouds(x / 16.f, y / 8.f);
        const float cloud = math::Clamp01((n - 0.5f) * 4.f) * band;
        c.Blend(x, y, Color(1, 1, 1, 0.9f), cloud);
      }
    }
  } else if (kind == 3) {  // night: stars above the haze
    for (int i = 0; i < 150; ++i) {
      // The factor 0.8 keeps stars out of the lowest fifth of the sky.
      const float x = Hash(i, 1, 31) * W, y = Hash(i, 2, 31) * H * 0.8f;
      const float r = 0.35f + Hash(i, 3, 31) * 0.6f;
      c.Fill(x - 3, y - 3, x + 3, y + 3, [&](float px, float py) { return sdf::Circle(px, py, x, y, r); },
             Shade::Solid({1, 1, 0.9f, 0.5f + 0.5f * Hash(i, 4, 31)}));
    }
  } else {  // dawn and dusk: thin glowing streaks near the horizon
    const NoiseField streaks(4, 3, 13);
    for (int y = 0; y < H; ++y) {
      const float t = 1.f - (y + 0.5f) / H;
      const float band = math::Clamp01(1.f - std::fabs(t - 0.18f) / 0.1f);
      for (int x = 0; x < W; ++x) {
        // Cells 32 wide and 2 high stretch the noise into thin level streaks; four of them span
        // the width, matching the period.
        const float n = streaks(x / 32.f, y / 2.f);
        c.Blend(x, y, Hex(0xFFD9A0, 0.8f), math::Clamp01((n - 0.52f) * 5.f) * band);
      }
    }
  }
  return c.ToTexture(true);
}

std::unique_ptr<Texture> Smoke() {
  const int S = 64;
  Canvas c(S, S);
  const NoiseField puff(8, 3, 2);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // 1 on the circle that touches the picture's edges. The alpha is 0 from there outwards, so
      // the square of the particle never shows.
      const float d = Len(x + 0.5f - S / 2.f, y + 0.5f - S / 2.f) / (S / 2.f);
      const float n = puff(x / 8.f, y / 8.f);
      const float a = math::Clamp01(1.f - d) * (0.55f + 0.45f * n);
      const float shade = 0.75f + 0.25f * (1.f - (y + 0.5f) / S);  // lit from above
      // Squaring thins the rim, the factor 1.6 makes the core denser, and the cap keeps alpha at 1
      // or less.
      c.at(x, y) = {shade, shade, shade, a * a * 1.6f > 1 ? 1.f : a * a * 1.6f};
    }
  return c.ToTexture();
}

std::unique_ptr<Texture> Rain() {
  Canvas c(16, 64);
  // The drop, caps included, lies between rows 2.4 and 61.6, and its alpha rises from 0 at the top
  // to 0.85 at the bottom, so it trails off upwards.
  c.Fill(0, 0, 16, 64, [](float x, float y) { return sdf::Capsule(x, y, 8, 4, 8, 60, 1.6f); },
         Shade::Vertical({0.8f, 0.9f, 1, 0.0f}, {0.9f, 0.95f, 1, 0.85f}, 0, 64));
  return c.ToTexture();
}

// Built from back to front: a wide glow, four crossing strokes and a white core that hides where
// they meet.
std::unique_ptr<Texture> SparkTexture() {
  const int S = 64;
  Canvas c(S, S);
  const float m = S / 2.f;
  c.Fill(0, 0, S, S, [&](float x, float y) { return sdf::Circle(x, y, m, m, 2.f); },
         Shade::Radial({1, 0.9f, 0.5f, 0.9f}, {1, 0.5f, 0.1f, 0}, m, m, 30), 26.f);
  for (float a : {0.f, 1.5707963f, 0.785f, 2.356f}) {
    // The level and upright strokes reach 30 pixels from the centre and the diagonals 16. The
    // range test finds the quarter turn without comparing floats exactly.
    const float len = (a == 0.f || (a > 1.5f && a < 1.6f)) ? 30.f : 16.f;
    const float dx = std::cos(a) * len, dy = std::sin(a) * len;
    c.Fill(0, 0, S, S, [&](float x, float y) { return sdf::Capsule(x, y, m - dx, m - dy, m + dx, m + dy, 0.6f); },
           Shade::Radial({1, 1, 0.9f, 1}, {1, 0.8f, 0.3f, 0}, m, m, len), 2.f);
  }
  c.Fill(0, 0, S, S, [&](float x, float y) { return sdf::Circle(x, y, m, m, 5.f); }, Shade::Solid({1, 1, 1, 1}), 3.f);
  return c.ToTexture();
}

}  // namespace

// Adds a name and a painting closure for each picture; the closures capture nothing, so they can
// run at any later time and in any order.
void AddSurfaces(Entries& out) {
  AddTexture(out, "road_tex", [] { return RoadTexture(); });
  AddTexture(out, "road_bump", [] { return RoadBump(); });
  AddTexture(out, "ground_tex", [] { return GroundTexture(); });
  // Dawn (0) and dusk (2) take the same streak branch of Sky and differ only in their three
  // colours.
  AddTexture(out, "sky_dawn", [] { return Sky(Hex(0x4A6FB5), Hex(0xE79AA0), Hex(0xFFC27A), 0); });
  AddTexture(out, "sky_day", [] { return Sky(Hex(0x2E86E0), Hex(0x72B9F2), Hex(0xCDEBFA), 1); });
  AddTexture(out, "sky_dusk", [] { return Sky(Hex(0x2B2F6B), Hex(0xC3577A), Hex(0xFF9A4A), 2); });
  AddTexture(out, "sky_night", [] { return Sky(Hex(0x070A24), Hex(0x141B4A), Hex(0x2C2F66), 3); });
  AddTexture(out, "particle_smoke", [] { return Smoke(); });
  AddTexture(out, "particle_rain", [] { return Rain(); });
  AddTexture(out, "particle_spark", [] { return SparkTexture(); });
  AddTexture(out, "white", [] {
    auto t = std::make_unique<Texture>(1, 1);
    t->SetPixel(0, 0, Color::White());
    t->Apply();
    return t;
  });
}

}  // namespace art
