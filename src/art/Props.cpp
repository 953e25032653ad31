// Road, verge and everything that stands on or beside it: scenery, obstacles and pickups.
#include "art/Catalog.h"
#include "art/MeshBuilder.h"
#include "art/Orientation.h"
#include "art/Palette.h"
#include "art/SkinLayout.h"

namespace art {

namespace {

using namespace pal;

std::unique_ptr<Mesh> Done(std::unique_ptr<Mesh> m) {
  Finish(*m);
  return m;
}

// A flat grid on y = height whose texture coordinates count metres / `tile` (so they repeat).
void Ground(Mesh& m, const std::vector<float>& xs, float z0, float z1, int zSteps, float height, float uScale,
            float uOffset, float vScale, const std::vector<Color>& tint) {
  const int nx = int(xs.size());
  const uint32_t base = uint32_t(m.vertices.size());
  for (int j = 0; j <= zSteps; ++j) {
    const float z = z0 + (z1 - z0) * float(j) / float(zSteps);
    for (int i = 0; i < nx; ++i) {
      Vertex v;
      v.position = {xs[i], height, z};
      v.normal = {0, 1, 0};
      v.uv = {xs[i] * uScale + uOffset, (z - z0) * vScale};
      v.color = tint.empty() ? Color::White() : tint[i];
      m.vertices.push_back(v);
    }
  }
  for (int j = 0; j < zSteps; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      const uint32_t a = base + uint32_t(j * nx + i), b = a + 1, c = a + uint32_t(nx), d = c + 1;
      // Counter-clockwise seen from above in the left-handed world.
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
}

// The road: 6 m across (the carriageway −2 … +2 and the shoulders), 80 m long, centred on the origin.
// One texture repeat covers 8 m, so scrolling the texture offset by 1 moves the markings 8 m.
std::unique_ptr<Mesh> Road() {
  auto m = std::make_unique<Mesh>();
  std::vector<float> xs;
  for (int i = 0; i <= 6; ++i) xs.push_back(-3.f + float(i));
  Ground(*m, xs, -40.f, 40.f, 16, 0.f, 1.f / 6.f, 0.5f, 1.f / 8.f, {});
  return Done(std::move(m));
}

// Verges either side of the road: dusty near the tarmac, greener further out; 60 m across, 80 m long.
std::unique_ptr<Mesh> Verge() {
  auto m = std::make_unique<Mesh>();
  const std::vector<float> xs = {-30, -12, -6, -3.6f, -2.9f, 2.9f, 3.6f, 6, 12, 30};
  const Color dust = Hex(0xE8D2A8), warm = Hex(0xF2EAD0), green = Hex(0xFFFFFF), far = Hex(0xD8E8D0);
  const std::vector<Color> tint = {far, green, green, warm, dust, dust, warm, green, green, far};
  Ground(*m, xs, -40.f, 40.f, 8, -0.03f, 1.f / 6.f, 0.f, 1.f / 6.f, tint);
  return Done(std::move(m));
}

std::unique_ptr<Mesh> Palm() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  // A trunk of tapered rings leaning gently towards +x.
  Vector3 p(0, 0, 0);
  const int rings = 7;
  const float height = 4.2f;
  Vector3 dir(0, 1, 0);
  for (int i = 0; i < rings; ++i) {
    const float t = float(i) / float(rings);
    const float r0 = 0.2f - 0.09f * t, r1 = 0.2f - 0.09f * (t + 1.f / rings);
    const Vector3 next_dir = math::Normalized(Vector3(0.07f + 0.05f * t, 1, 0.02f));
    dir = math::Normalized(dir + next_dir * 0.5f);
    const float len = height / rings;
    b.Frustum(p, dir, r0 + 0.02f, r1, len, 7, (i % 2) ? kTrunk : kTrunkDark, kTrunkDark);
    p += dir * len;
  }
  // Crown: coconuts and eight drooping fronds.
  for (int i = 0; i < 3; ++i) {
    const float a = 2.1f * float(i);
    b.Sphere(p + Vector3(std::cos(a) * 0.13f, -0.16f, std::sin(a) * 0.13f), 0.11f, 7, 5, kCoconut);
  }
  b.Sphere(p, 0.14f, 7, 4, kLeafDark);
  for (int f = 0; f < 8; ++f) {
    const float a = 6.2831853f * float(f) / 8.f + 0.3f * float(f % 2);
    const Vector3 out(std::cos(a), 0, std::sin(a)), side(-std::sin(a), 0, std::cos(a));
    const float length = 1.7f + 0.25f * float(f % 3);
    const int segs = 4;
    Vector3 prev = p;
    float prevW = 0.04f;
    for (int s = 1; s <= segs; ++s) {
      const float t = float(s) / float(segs);
      const Vector3 cur = p + out * (length * t) + Vector3(0, 0.35f * t - 1.15f * t * t, 0);
      const float w = 0.32f * std::sin(3.14159f * std::min(1.f, t * 0.9f + 0.1f)) + 0.02f;
      const Vector3 q[4] = {prev - side * prevW, cur - side * w, cur + side * w, prev + side * prevW};
      const Color c = (s % 2) ? kLeaf : Mix(kLeaf, kLeafDark, 0.5f);
      b.TwoSided(q, 4, c, Mul(c, 0.8f));
      prev = cur;
      prevW = w;
    }
  }
  return Done(std::move(m));
}

// A roadside stall: its sign and open front face +z (turn it about y to face the road).
std::unique_ptr<Mesh> Shop() {
  using namespace shopskin;
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const Color w = Color::White();
  const Paint wall{w, ToUv(kWall)}, front{w, ToUv(kFront)}, roof{w, ToUv(kRoof)}, trim{w, ToUv(kTrim)},
      sign{w, ToUv(kSign)}, awning{w, ToUv(kAwning)};
  const float W = 2.6f, D = 2.2f, H = 2.3f;
  b.Box({0, H * 0.5f, 0}, {W, H, D}, {wall, wall, roof, trim, front, wall});
  // Flat roof slab with a lip.
  b.Box({0, H + 0.06f, -0.05f}, {W + 0.2f, 0.12f, D + 0.3f}, {trim, trim, roof, trim, trim, trim});
  // Sign board on the roof edge.
  b.Box({0, H + 0.45f, D * 0.5f + 0.04f}, {W + 0.1f, 0.7f, 0.08f}, {trim, trim, trim, trim, sign, trim});
  for (float x : {-W * 0.45f, W * 0.45f}) b.Box({x, H + 0.2f, D * 0.5f - 0.02f}, {0.06f, 0.4f, 0.06f}, trim);
  // Striped awning sloping out over the counter, on two poles.
  const float ay = H - 0.15f, az = D * 0.5f;
  const Vector3 q[4] = {{-W * 0.5f, ay, az}, {W * 0.5f, ay, az}, {W * 0.5f, ay - 0.45f, az + 1.0f},
                        {-W * 0.5f, ay - 0.45f, az + 1.0f}};
  b.TwoSided(q, 4, awning, awning);
  for (float x : {-W * 0.48f, W * 0.48f}) b.Box({x, (ay - 0.45f) * 0.5f, az + 0.98f}, {0.05f, ay - 0.45f, 0.05f}, trim);
  // Counter in front of the opening.
  b.Box({0, 0.45f, az + 0.2f}, {W * 0.8f, 0.9f, 0.4f}, {trim, trim, roof, trim, wall, trim});
  return Done(std::move(m));
}

// Red and white striped barrier on A-frame legs with a warning lamp; its striped face is its front.
std::unique_ptr<Mesh> RoadBlock() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const Color red = Hex(0xE5252B), white = Hex(0xFAFAFA), leg = Hex(0x3A3A40);
  const float width = 1.7f, stripeW = 0.2f;
  for (float y : {0.48f, 0.78f}) {
    const float h = 0.2f, d = 0.05f;
    const int n = int(width / stripeW);
    for (int i = 0; i < n; ++i) {
      // Parallelogram slices give diagonal stripes.
      const float x0 = -width * 0.5f + i * stripeW, s = 0.08f;
      std::array<Vector3, 8> c;
      for (int k = 0; k < 8; ++k) {
        const bool px = k & 1, top = k & 2, fz = k & 4;
        float x = x0 + (px ? stripeW : 0.f) + (top ? s : -s);
        if (i == 0 && !px) x = -width * 0.5f;
        if (i == n - 1 && px) x = width * 0.5f;
        c[k] = {x, y + (top ? h * 0.5f : -h * 0.5f), fz ? d * 0.5f : -d * 0.5f};
      }
      b.Hull(c, AllFaces((i % 2) ? white : red));
    }
  }
  for (float x : {-0.7f, 0.7f}) {
    for (float z : {-0.22f, 0.22f}) {
      const Vector3 top(x, 0.9f, 0), foot(x, 0.0f, z);
      const Vector3 axis = math::Normalized(top - foot);
      b.Frustum(foot, axis, 0.035f, 0.03f, glm::length(top - foot), 5, leg, leg);
    }
    b.Box({x, 0.02f, 0}, {0.12f, 0.04f, 0.55f}, leg);
  }
  b.Box({0, 0.93f, 0}, {0.1f, 0.06f, 0.08f}, leg);
  b.Cylinder({0, 1.02f, 0}, {0, 1, 0}, 0.07f, 0.12f, 8, Hex(0xFFB020), Hex(0xFFD060));
  Finish(*m);
  OrientForRest(*m, rest::kRoadBlock, 180.f);  // at rest its stripes face the oncoming player
  return m;
}

// Spike strip: hazard-striped base with rows of steel teeth; lies across the lane.
std::unique_ptr<Mesh> Spike() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const float width = 1.3f, depth = 0.3f;
  const int n = 10;
  for (int i = 0; i < n; ++i) {
    const float x = -width * 0.5f + (i + 0.5f) * width / n;
    b.Box({x, 0.025f, 0}, {width / n, 0.05f, depth}, (i % 2) ? kHazardYellow : kBlackTrim);
  }
  for (int i = 0; i < 2 * n; ++i)
    for (float z : {-0.08f, 0.08f}) {
      const float x = -width * 0.5f + (i + 0.5f) * width / (2 * n) + (z > 0 ? 0.015f : -0.015f);
      b.Cone({x, 0.05f, z}, {0, 1, 0}, 0.028f, 0.11f, 4, kSteel);
    }
  return Done(std::move(m));
}

// Gold coin standing on its edge, facing ±z, centred on the origin.
std::unique_ptr<Mesh> Coin() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  b.Cylinder({0, 0, 0}, {0, 0, 1}, 0.3f, 0.06f, 20, kGoldDark, kGold);
  b.Cylinder({0, 0, 0}, {0, 0, 1}, 0.23f, 0.075f, 20, kGoldDark, Hex(0xFFD84A));
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = 1.5707963f + 3.14159265f * float(i) / 5.f;
    const float r = (i % 2) ? 0.06f : 0.15f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  b.Extrude(star, 0.09f, 0.015f, Hex(0xFFE680), kGoldDark);
  return Done(std::move(m));
}

// Vote token: a blue ballot box with a paper in its slot and a green tick on its face.
std::unique_ptr<Mesh> Vote() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const Color blue = Hex(0x2F6FE0), lid = Hex(0x1F4FB0);
  b.Box({0, 0, 0}, {0.46f, 0.42f, 0.34f}, {blue, blue, lid, lid, blue, blue});
  b.Box({0, 0.225f, 0}, {0.5f, 0.05f, 0.38f}, lid);
  b.Box({0, 0.25f, 0}, {0.26f, 0.012f, 0.04f}, kBlackTrim);  // slot
  b.Box({0, 0.33f, 0}, {0.18f, 0.16f, 0.012f}, Hex(0xFFFFFF));  // ballot paper
  b.Box({0.02f, 0.35f, 0.008f}, {0.08f, 0.012f, 0.004f}, Hex(0x333333));
  for (float z : {0.171f, -0.171f}) {
    const float s = z > 0 ? 1.f : -1.f;
    b.Cylinder({0, -0.02f, z}, {0, 0, 1}, 0.15f, 0.012f, 16, Hex(0xFFFFFF), Hex(0xFFFFFF));
    b.Push();
    b.Translate({0, -0.03f, z + s * 0.01f});
    b.Rotate(-40.f * s, {0, 0, 1});
    b.Box({-0.035f * s, -0.0f, 0}, {0.12f, 0.04f, 0.012f}, kIndiaGreen);
    b.Pop();
    b.Push();
    b.Translate({0.02f * s, -0.01f, z + s * 0.01f});
    b.Rotate(55.f * s, {0, 0, 1});
    b.Box({0.05f * s, 0, 0}, {0.2f, 0.04f, 0.012f}, kIndiaGreen);
    b.Pop();
  }
  return Done(std::move(m));
}

// Red jerrycan with its three-bar handle and a yellow cap; the broad faces look along ±z.
std::unique_ptr<Mesh> FuelCan() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const Color red = Hex(0xE02424), dark = Hex(0xA81818);
  b.Taper({0, -0.25f, 0}, {0.36f, 0.16f}, {0.36f, 0.16f}, 0.46f, 0.f, {dark, dark, red, dark, red, red});
  // Chamfered top and the embossed X on both faces.
  b.Taper({0, 0.21f, 0}, {0.36f, 0.16f}, {0.3f, 0.12f}, 0.04f, 0.f, AllFaces(red));
  for (float z : {0.081f, -0.081f})
    for (float a : {38.f, -38.f}) {
      b.Push();
      b.Translate({0, -0.03f, z});
      b.Rotate(a, {0, 0, 1});
      b.Box({0, 0, 0}, {0.4f, 0.035f, 0.01f}, dark);
      b.Pop();
    }
  for (float x : {-0.09f, 0.f, 0.09f}) b.Box({x, 0.29f, 0}, {0.025f, 0.1f, 0.05f}, dark);
  b.Box({0, 0.34f, 0}, {0.24f, 0.03f, 0.06f}, red);
  b.Push();
  b.Translate({0.14f, 0.28f, 0});
  b.Rotate(-30.f, {0, 0, 1});
  b.Cylinder({0, 0, 0}, {0, 1, 0}, 0.04f, 0.1f, 8, kHazardYellow, kHazardYellow);
  b.Pop();
  return Done(std::move(m));
}

// Life token: a chunky bevelled five-point star, faces along ±z, centred on the origin.
std::unique_ptr<Mesh> Star() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    const float a = 1.5707963f + 3.14159265f * float(i) / 5.f;
    const float r = (i % 2) ? 0.15f : 0.36f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  b.Extrude(star, 0.1f, 0.08f, Hex(0xFFD21F), Hex(0xF08A10));
  b.Push();
  b.Rotate(180.f, {0, 1, 0});  // the back bulges too
  b.Extrude(star, 0.1f, 0.08f, Hex(0xFFD21F), Hex(0xF08A10));
  b.Pop();
  return Done(std::move(m));
}

// Street light: pole on the verge, arm over the road towards −x, glowing lamp underneath.
std::unique_ptr<Mesh> StreetLight() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const Color pole = Hex(0x6C737D), dark = Hex(0x4A4F57);
  b.Box({0, 0.15f, 0}, {0.3f, 0.3f, 0.3f}, dark);
  b.Frustum({0, 0.3f, 0}, {0, 1, 0}, 0.08f, 0.055f, 4.6f, 8, pole, pole);
  b.Push();
  b.Translate({0, 4.85f, 0});
  b.Rotate(12.f, {0, 0, 1});
  b.Box({-0.7f, 0, 0}, {1.5f, 0.07f, 0.07f}, pole);
  b.Pop();
  b.Taper({-1.45f, 4.95f, 0}, {0.5f, 0.22f}, {0.42f, 0.16f}, 0.1f, 0.f, AllFaces(dark));
  b.Box({-1.45f, 4.935f, 0}, {0.44f, 0.03f, 0.18f}, {dark, dark, dark, kLampGlow, dark, dark});
  return Done(std::move(m));
}

// Convoy warning: a red-rimmed triangle with an exclamation mark, seen from both sides.
std::unique_ptr<Mesh> Marker() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  auto tri = [](float r) {
    std::vector<Vector2> t;
    for (int i = 0; i < 3; ++i) {
      const float a = 1.5707963f + 2.0943951f * float(i);
      t.push_back({r * std::cos(a), r * std::sin(a) - 0.0f});
    }
    return t;
  };
  b.Extrude(tri(0.42f), 0.06f, 0.f, kSirenRed, Hex(0xB01818));
  b.Extrude(tri(0.3f), 0.075f, 0.f, kHazardYellow, kHazardYellow);
  for (float z : {0.04f, -0.04f}) {
    b.Box({0, 0.02f, z}, {0.055f, 0.2f, 0.01f}, kBlackTrim);
    b.Box({0, -0.13f, z}, {0.055f, 0.05f, 0.01f}, kBlackTrim);
  }
  return Done(std::move(m));
}

// A spark: one small bright square seen from both sides, textured whole.
std::unique_ptr<Mesh> Spark() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const float h = 0.06f;
  const Vector3 q[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  b.TwoSided(q, 4, Hex(0xFFF0A0), Hex(0xFFF0A0));
  return Done(std::move(m));
}

// Sky dome seen from inside: 90 m radius, texture v from the horizon (0) to the zenith (1).
std::unique_ptr<Mesh> SkyDome() {
  auto m = std::make_unique<Mesh>();
  const int sides = 24, rings = 8;
  const float R = 90.f;
  const float lo = -12.f * math::kDegToRad, hi = 90.f * math::kDegToRad;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < sides; ++s) {
      Vertex q[4];
      const int corner[4][2] = {{r, s}, {r, s + 1}, {r + 1, s + 1}, {r + 1, s}};
      for (int k = 0; k < 4; ++k) {
        const bool zenith = corner[k][0] == rings;
        const float e = lo + (hi - lo) * float(corner[k][0]) / rings;
        const float a = 6.2831853f * float(corner[k][1]) / sides;
        const Vector3 d = zenith ? Vector3(0, 1, 0) : Vector3(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
        q[k].position = d * R;
        q[k].normal = -d;
        q[k].uv = {float(corner[k][1]) / sides, std::max(0.f, e) / hi};
      }
      const uint32_t base = uint32_t(m->vertices.size());
      for (const Vertex& v : q) m->vertices.push_back(v);
      // Wound to face the centre; the top row meets in one point, so it needs one triangle per side.
      m->indices.insert(m->indices.end(), {base, base + 2, base + 1});
      if (r + 1 < rings) m->indices.insert(m->indices.end(), {base, base + 3, base + 2});
    }
  return Done(std::move(m));
}

}  // namespace

void AddProps(Entries& out) {
  AddMesh(out, "road", [] { return Road(); });
  AddMesh(out, "ground", [] { return Verge(); });
  AddMesh(out, "palm", [] { return Palm(); });
  AddMesh(out, "shop", [] { return Shop(); });
  AddMesh(out, "road_block", [] { return RoadBlock(); });
  AddMesh(out, "spike", [] { return Spike(); });
  AddMesh(out, "coin", [] { return Coin(); });
  AddMesh(out, "vote", [] { return Vote(); });
  AddMesh(out, "fuel_can", [] { return FuelCan(); });
  AddMesh(out, "star", [] { return Star(); });
  AddMesh(out, "street_light", [] { return StreetLight(); });
  AddMesh(out, "marker", [] { return Marker(); });
  AddMesh(out, "spark", [] { return Spark(); });
  AddMesh(out, "sky_dome", [] { return SkyDome(); });
}

}  // namespace art
