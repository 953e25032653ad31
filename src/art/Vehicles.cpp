// The vehicles of the road: the player's rickshaw and taxi, the convoy, the chase jeep and the traffic.
// Every model is built upright (y up, front along +z, wheels on y = 0) and then turned for its rest pose.
#include "art/Catalog.h"
#include "art/MeshBuilder.h"
#include "art/Orientation.h"
#include "art/Palette.h"
#include "art/SkinLayout.h"

namespace art {

namespace {

using namespace pal;

/// Paints of a car body; a skinned car points every face at its skin, a painted one uses colours.
struct CarPaints {
  Paint side, top, end, glass, tyre, hub, trim, chrome, plate, grille, head, tail, under;
};

CarPaints Skinned() {
  using namespace carskin;
  const Color w = Color::White();
  return {{w, ToUv(kSide)},  {w, ToUv(kTop)},    {w, ToUv(kEnd)},    {w, ToUv(kGlassArea)},     {w, ToUv(kTyreArea)},
          {w, ToUv(kHubArea)},   {w, ToUv(kTrimArea)},   {w, ToUv(kChromeArea)}, {w, ToUv(kPlate)},     {w, ToUv(kGrille)},
          {kHeadlight, ToUv(kHeadlightArea)}, {kTaillight, ToUv(kTaillightArea)}, {w, ToUv(kUnder)}};
}

CarPaints Painted(Color top, Color lower) {
  return {lower, top, Mul(lower, 0.95f), kGlass, kTyre, kHub, kBlackTrim, kChrome, kWhitePaint,
          Hex(0x303036), kHeadlight, kTaillight, Hex(0x2A2A2E)};
}

struct CarShape {
  float width = 1.0f, length = 2.0f;
  float clearance = 0.14f, belt = 0.52f, roof = 0.86f;
  float cabFront = 0.35f, cabBack = -0.6f;  ///< z of the cabin's base
  float windshield = 0.28f, rearSlope = 0.2f;
  float roofInset = 0.07f, noseDrop = 0.06f, tailDrop = 0.02f;
  float wheelR = 0.19f, wheelInset = 0.38f;
};

void Wheel(MeshBuilder& b, Vector3 c, float r, float w, const Paint& tyre, const Paint& hub) {
  b.Cylinder(c, {1, 0, 0}, r, w, 10, tyre, tyre);
  b.Cylinder(c, {1, 0, 0}, r * 0.55f, w + 0.02f, 8, hub, hub);
}

struct Cabin {
  std::array<Vector3, 8> c;
};

// Lower body, cabin with windows, wheels, lamps and bumpers. Returns the cabin corners for extras.
Cabin Car(MeshBuilder& b, const CarShape& s, const CarPaints& p, bool cabinWindows = true) {
  const float hw = s.width * 0.5f, hl = s.length * 0.5f;
  // Lower body: the nose and the tail sit a little lower than the waist.
  std::array<Vector3, 8> body;
  for (int i = 0; i < 8; ++i) {
    const bool px = i & 1, top = i & 2, front = i & 4;
    const float y = top ? s.belt - (front ? s.noseDrop : s.tailDrop) : s.clearance;
    body[i] = {px ? hw : -hw, y, front ? hl : -hl};
  }
  b.Hull(body, {p.side, p.side, p.top, p.under, p.end, p.end});

  // Cabin.
  Cabin cab;
  const float cw = hw - 0.04f, rw = hw - s.roofInset;
  for (int i = 0; i < 8; ++i) {
    const bool px = i & 1, top = i & 2, front = i & 4;
    const float x = top ? (px ? rw : -rw) : (px ? cw : -cw);
    const float z = front ? (top ? s.cabFront - s.windshield : s.cabFront) : (top ? s.cabBack + s.rearSlope : s.cabBack);
    cab.c[i] = {x, top ? s.roof : s.belt - 0.005f, z};
  }
  b.Hull(cab.c, {p.side, p.side, p.top, p.under, p.end, p.end});
  const auto& c = cab.c;
  if (cabinWindows) {
    // Side windows either side of the middle pillar.
    for (int side = 0; side < 2; ++side) {
      const int a = side, bb = side | 2, cc = side | 6, d = side | 4;  // bottom back, top back, top front, bottom front
      const Vector3 out(side ? 1.f : -1.f, 0, 0);
      const Vector3 midB = (c[a] + c[d]) * 0.5f, midT = (c[bb] + c[cc]) * 0.5f;
      b.Panel({c[a], midB, midT, c[bb]}, 0.035f, 0.004f, p.glass, out);
      b.Panel({midB, c[d], c[cc], midT}, 0.035f, 0.004f, p.glass, out);
    }
    b.Panel({c[4], c[5], c[7], c[6]}, 0.04f, 0.004f, p.glass, {0, 0.3f, 1});
    b.Panel({c[0], c[1], c[3], c[2]}, 0.045f, 0.004f, p.glass, {0, 0.3f, -1});
  }

  // Wheels.
  const float wx = hw - 0.07f;
  for (float z : {hl - s.wheelInset, -hl + s.wheelInset})
    for (float x : {-wx, wx}) Wheel(b, {x, s.wheelR, z}, s.wheelR, 0.16f, p.tyre, p.hub);

  // Nose: lamps, grille, bumper, plate.
  const float noseY = s.belt - s.noseDrop, tailY = s.belt - s.tailDrop;
  for (float x : {-hw + 0.16f, hw - 0.16f}) {
    b.Box({x, noseY - 0.08f, hl + 0.012f}, {0.2f, 0.09f, 0.03f}, p.head);
    b.Box({x, tailY - 0.08f, -hl - 0.012f}, {0.18f, 0.09f, 0.03f}, p.tail);
  }
  b.Box({0, noseY - 0.09f, hl + 0.01f}, {s.width - 0.56f, 0.1f, 0.024f}, p.grille);
  b.Box({0, s.clearance + 0.06f, hl + 0.03f}, {s.width + 0.02f, 0.09f, 0.07f}, p.chrome);
  b.Box({0, s.clearance + 0.06f, -hl - 0.03f}, {s.width + 0.02f, 0.09f, 0.07f}, p.chrome);
  b.Box({0, s.clearance + 0.17f, -hl - 0.015f}, {0.3f, 0.09f, 0.02f}, p.plate);
  // Mirrors.
  for (float x : {-hw - 0.04f, hw + 0.04f}) b.Box({x, s.belt + 0.06f, s.cabFront - 0.04f}, {0.08f, 0.06f, 0.05f}, p.trim);
  return cab;
}

// The game puts some vehicles at a fixed height above the road (the taxi at 0.16 when it is reset,
// the politician's car at 0.2 when the convoy is released): their origin sits that far above the wheels.
void RaiseOrigin(Mesh& m, float height) {
  for (Vertex& v : m.vertices) v.position.y -= height;
}

std::unique_ptr<Mesh> Done(std::unique_ptr<Mesh> m) {
  Finish(*m);
  return m;
}

// --- Traffic ------------------------------------------------------------------------------------------

std::unique_ptr<Mesh> Traffic(int kind) {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  CarShape s;
  if (kind == 0) {  // small hatchback
    s.length = 1.75f;
    s.width = 0.96f;
    s.belt = 0.5f;
    s.roof = 0.9f;
    s.cabFront = 0.3f;
    s.cabBack = -0.84f;
    s.windshield = 0.3f;
    s.rearSlope = 0.06f;
    s.wheelR = 0.17f;
    s.wheelInset = 0.3f;
  } else if (kind == 1) {  // three-box saloon
    s.length = 2.1f;
    s.belt = 0.48f;
    s.roof = 0.82f;
    s.cabFront = 0.3f;
    s.cabBack = -0.55f;
    s.windshield = 0.3f;
    s.rearSlope = 0.22f;
  } else {  // tall utility wagon
    s.length = 2.05f;
    s.width = 1.04f;
    s.clearance = 0.2f;
    s.belt = 0.62f;
    s.roof = 1.08f;
    s.cabFront = 0.42f;
    s.cabBack = -0.98f;
    s.windshield = 0.22f;
    s.rearSlope = 0.04f;
    s.noseDrop = 0.04f;
    s.wheelR = 0.22f;
  }
  const CarPaints p = Skinned();
  Car(b, s, p);
  if (kind == 2) {  // roof rails
    for (float x : {-0.36f, 0.36f}) b.Box({x, s.roof + 0.03f, -0.3f}, {0.04f, 0.05f, 1.1f}, p.trim);
    // Spare wheel on the tailgate.
    const Vector3 spare(0, s.belt + 0.05f, -s.length * 0.5f - 0.05f);
    b.Cylinder(spare, {0, 0, 1}, 0.18f, 0.1f, 10, p.tyre, p.tyre);
    b.Cylinder(spare, {0, 0, 1}, 0.1f, 0.12f, 8, p.hub, p.hub);
  }
  Finish(*m);
  OrientForRest(*m, rest::kTraffic);
  return m;
}

// --- Player's rickshaw ----------------------------------------------------------------------------------

std::unique_ptr<Mesh> Rickshaw() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const Color green = kRickshawGreen, yellow = kRickshawYellow, dark = kBlackTrim;
  const float hw = 0.45f;
  // Floor and rear body tub.
  b.Taper({0, 0.16f, -0.28f}, {0.86f, 0.94f}, {0.9f, 0.98f}, 0.34f, 0.f,
          {green, green, Mul(green, 1.08f), Hex(0x1A1A1A), green, green});
  // Side skirts lighter stripe.
  for (float sx : {-1.f, 1.f})
    b.Box({sx * (hw + 0.005f), 0.42f, -0.28f}, {0.012f, 0.05f, 0.96f}, kWhitePaint);
  // Front cowl, narrowing to the nose where the single wheel sits.
  b.Taper({0, 0.16f, 0.45f}, {0.8f, 0.42f}, {0.46f, 0.18f}, 0.62f, 0.1f, AllFaces(green));
  b.Box({0, 0.72f, 0.58f}, {0.34f, 0.08f, 0.16f}, Mul(green, 0.85f));
  // Headlight on the nose and the fender over the front wheel.
  b.Cylinder({0, 0.62f, 0.7f}, {0, 0, 1}, 0.07f, 0.05f, 10, kChrome, kHeadlight);
  b.Box({0, 0.62f, 0.728f}, {0.08f, 0.08f, 0.01f}, kHeadlight);
  b.Taper({0, 0.33f, 0.62f}, {0.2f, 0.32f}, {0.16f, 0.22f}, 0.08f, 0.f, AllFaces(yellow));
  // Windscreen above the cowl.
  {
    const Vector3 q[4] = {{-0.36f, 0.78f, 0.48f}, {0.36f, 0.78f, 0.48f}, {0.4f, 1.12f, 0.38f}, {-0.4f, 1.12f, 0.38f}};
    b.Facing(q, 4, kGlass, {0, 0.2f, 1});
    const Vector3 r[4] = {q[1], q[0], q[3], q[2]};
    b.Facing(r, 4, Mul(kGlass, 0.8f), {0, -0.2f, -1});
  }
  // Canopy: a rounded yellow hood on black posts.
  b.Taper({0, 1.12f, -0.26f}, {0.92f, 1.34f}, {0.78f, 1.22f}, 0.08f, -0.02f, AllFaces(yellow));
  b.Taper({0, 1.2f, -0.27f}, {0.78f, 1.22f}, {0.5f, 1.04f}, 0.06f, -0.02f, AllFaces(Mul(yellow, 1.04f)));
  b.Box({0, 0.86f, -0.93f}, {0.9f, 0.56f, 0.04f}, yellow);  // rear hood panel
  b.Box({0, 0.92f, -0.955f}, {0.56f, 0.2f, 0.012f}, kGlass);  // little rear window
  b.Box({0, 0.7f, -0.955f}, {0.9f, 0.05f, 0.012f}, kRickshawGreen);
  for (float x : {-0.2f, 0.f, 0.2f}) b.Box({x, 1.06f, -0.955f}, {0.1f, 0.04f, 0.012f}, kSirenRed);  // painted flowers
  for (float x : {-0.43f, 0.43f}) {
    b.Box({x, 0.83f, 0.38f}, {0.035f, 0.62f, 0.035f}, dark);
    b.Box({x, 0.8f, -0.25f}, {0.03f, 0.65f, 0.03f}, dark);
  }
  // Black band with the tail lamps, and the number plate.
  b.Box({0, 0.42f, -0.755f}, {0.88f, 0.12f, 0.03f}, kTaxiBlack);
  for (float x : {-0.33f, 0.33f}) b.Box({x, 0.42f, -0.775f}, {0.12f, 0.08f, 0.02f}, kTaillight);
  b.Box({0, 0.28f, -0.76f}, {0.26f, 0.1f, 0.02f}, kHazardYellow);
  // Seats, driver and handlebar.
  b.Box({0, 0.56f, -0.55f}, {0.8f, 0.12f, 0.34f}, kSeat);
  b.Box({0, 0.8f, -0.72f}, {0.8f, 0.36f, 0.08f}, kSeat);
  b.Box({0, 0.6f, 0.16f}, {0.24f, 0.1f, 0.26f}, kSeat);
  b.Box({0, 0.86f, 0.14f}, {0.26f, 0.34f, 0.16f}, kKhaki);  // driver's shirt
  b.Sphere({0, 1.08f, 0.15f}, 0.09f, 8, 5, kSkin);
  b.Sphere({0, 1.12f, 0.14f}, 0.085f, 8, 3, kHair);
  b.Box({0, 0.86f, 0.36f}, {0.42f, 0.03f, 0.03f}, dark);
  for (float x : {-0.13f, 0.13f}) b.Box({x, 0.86f, 0.25f}, {0.03f, 0.03f, 0.2f}, kSkin);  // arms
  // Wheels: one in front, two behind.
  Wheel(b, {0, 0.17f, 0.62f}, 0.17f, 0.12f, kTyre, kHub);
  for (float x : {-0.37f, 0.37f}) Wheel(b, {x, 0.17f, -0.5f}, 0.17f, 0.13f, kTyre, kHub);
  return Done(std::move(m));
}

// --- Player's taxi --------------------------------------------------------------------------------------

std::unique_ptr<Mesh> Taxi() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  CarShape s;
  s.length = 2.0f;
  s.belt = 0.5f;
  s.roof = 0.88f;
  s.cabFront = 0.28f;
  s.cabBack = -0.62f;
  CarPaints p = Painted(kTaxiYellow, kTaxiBlack);
  p.top = kTaxiYellow;  // yellow bonnet and roof
  p.end = kTaxiBlack;
  Car(b, s, p);
  // Yellow cabin sides between the windows.
  b.Box({0, s.belt + 0.015f, -0.17f}, {s.width - 0.06f, 0.03f, 0.9f}, kTaxiYellow);
  // Roof sign.
  b.Taper({0, s.roof, -0.22f}, {0.5f, 0.22f}, {0.42f, 0.18f}, 0.14f, 0.f,
          {kTaxiYellow, kTaxiYellow, kTaxiYellow, kTaxiYellow, kTaxiBlack, kTaxiBlack});
  b.Box({0, s.roof + 0.07f, -0.22f}, {0.46f, 0.05f, 0.21f}, kTaxiBlack);
  // Chequered stripe along the doors.
  for (int i = 0; i < 8; ++i)
    for (float x : {-0.505f, 0.505f})
      b.Box({x, 0.36f + (i % 2) * 0.05f, -0.6f + i * 0.14f}, {0.012f, 0.05f, 0.14f}, kTaxiYellow);
  RaiseOrigin(*m, 0.16f);
  Finish(*m);
  OrientForRest(*m, rest::kTaxi);
  return m;
}

// --- Convoy ---------------------------------------------------------------------------------------------

void LightBar(MeshBuilder& b, float y, float z, float width) {
  b.Box({0, y + 0.03f, z}, {width, 0.06f, 0.14f}, kBlackTrim);
  b.Box({-width * 0.27f, y + 0.08f, z}, {width * 0.44f, 0.07f, 0.12f}, kSirenRed);
  b.Box({width * 0.27f, y + 0.08f, z}, {width * 0.44f, 0.07f, 0.12f}, kSirenBlue);
}

std::unique_ptr<Mesh> PoliceCar() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  CarShape s;
  s.length = 2.05f;
  s.roof = 0.84f;
  CarPaints p = Painted(kWhitePaint, kWhitePaint);
  p.end = kPoliceBlue;
  Car(b, s, p);
  // Blue band along the doors and a white belt line.
  for (float x : {-0.506f, 0.506f}) {
    b.Box({x, 0.33f, -0.02f}, {0.012f, 0.16f, 1.5f}, kPoliceBlue);
    b.Box({x, 0.44f, -0.02f}, {0.014f, 0.03f, 1.5f}, kHazardYellow);
  }
  b.Box({0, s.belt - s.noseDrop + 0.003f, 0.75f}, {0.5f, 0.01f, 0.3f}, kPoliceBlue);  // bonnet badge
  LightBar(b, s.roof, -0.15f, 0.62f);
  return Done(std::move(m));
}

std::unique_ptr<Mesh> PoliceJeep() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  CarShape s;
  s.length = 1.95f;
  s.width = 1.02f;
  s.clearance = 0.22f;
  s.belt = 0.66f;
  s.roof = 1.16f;
  s.cabFront = 0.36f;
  s.cabBack = -0.97f;
  s.windshield = 0.08f;
  s.rearSlope = 0.0f;
  s.noseDrop = 0.03f;
  s.wheelR = 0.23f;
  s.wheelInset = 0.34f;
  CarPaints p = Painted(kWhitePaint, kWhitePaint);
  p.end = kPoliceBlue;
  Car(b, s, p);
  for (float x : {-0.516f, 0.516f}) b.Box({x, 0.48f, -0.02f}, {0.012f, 0.14f, 1.6f}, kPoliceBlue);
  b.Box({0, s.roof + 0.01f, -0.3f}, {0.9f, 0.02f, 1.2f}, kPoliceBlue);  // roof panel
  LightBar(b, s.roof + 0.02f, 0.2f, 0.7f);
  b.Box({0, s.clearance + 0.25f, 1.0f}, {0.9f, 0.06f, 0.05f}, kBlackTrim);  // bull bar
  b.Cylinder({0, 0.66f, -1.03f}, {0, 0, 1}, 0.19f, 0.1f, 10, kTyre, kTyre);  // spare wheel
  b.Cylinder({0, 0.66f, -1.03f}, {0, 0, 1}, 0.1f, 0.12f, 8, kHub, kHub);
  Finish(*m);
  OrientForRest(*m, rest::kTraffic);
  return m;
}

std::unique_ptr<Mesh> Ambulance() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  const float hw = 0.55f, hl = 1.2f;
  const Color white = kWhitePaint;
  // Lower body the whole length, nose sloping down.
  CarShape s;
  s.width = 1.1f;
  s.length = 2.4f;
  s.clearance = 0.18f;
  s.belt = 0.62f;
  s.roof = 1.02f;
  s.cabFront = 0.95f;
  s.cabBack = 0.42f;
  s.windshield = 0.26f;
  s.rearSlope = 0.f;
  s.noseDrop = 0.1f;
  s.wheelR = 0.21f;
  s.wheelInset = 0.36f;
  CarPaints p = Painted(white, white);
  Car(b, s, p);
  // Patient box behind the cab.
  b.Box({0, 0.92f, -0.39f}, {1.1f, 0.62f, 1.62f}, white);
  b.Box({0, 1.245f, -0.39f}, {1.04f, 0.03f, 1.56f}, Hex(0xE8E8E4));
  // Red stripe and crosses on the sides, the back and the roof.
  for (float sx : {-1.f, 1.f}) {
    b.Box({sx * (hw + 0.006f), 0.66f, -0.1f}, {0.012f, 0.1f, 2.15f}, kCrossRed);
    b.Box({sx * (hw + 0.008f), 0.98f, -0.45f}, {0.012f, 0.32f, 0.1f}, kCrossRed);
    b.Box({sx * (hw + 0.008f), 0.98f, -0.45f}, {0.012f, 0.1f, 0.32f}, kCrossRed);
  }
  b.Box({0, 0.98f, -hl - 0.008f}, {0.1f, 0.32f, 0.012f}, kCrossRed);
  b.Box({0, 0.98f, -hl - 0.008f}, {0.32f, 0.1f, 0.012f}, kCrossRed);
  b.Box({0, 1.265f, -0.45f}, {0.14f, 0.012f, 0.5f}, kCrossRed);
  b.Box({0, 1.265f, -0.45f}, {0.5f, 0.012f, 0.14f}, kCrossRed);
  // Rear door windows and the seam between the doors.
  for (float x : {-0.25f, 0.25f}) b.Box({x, 1.1f, -hl - 0.006f}, {0.3f, 0.16f, 0.012f}, kGlass);
  b.Box({0, 0.84f, -hl - 0.01f}, {0.015f, 0.7f, 0.012f}, Hex(0xB0B0B0));
  // Side windows of the box.
  for (float sx : {-1.f, 1.f}) b.Box({sx * (hw + 0.004f), 1.1f, 0.05f}, {0.012f, 0.18f, 0.4f}, kGlass);
  LightBar(b, 1.245f, 0.3f, 0.8f);
  return Done(std::move(m));
}

std::unique_ptr<Mesh> PoliticianCar() {
  auto m = std::make_unique<Mesh>();
  MeshBuilder b(*m);
  CarShape s;
  s.length = 2.15f;
  s.width = 1.0f;
  s.belt = 0.56f;
  s.roof = 0.98f;
  s.cabFront = 0.3f;
  s.cabBack = -0.55f;
  s.windshield = 0.22f;
  s.rearSlope = 0.2f;
  s.noseDrop = 0.09f;
  s.tailDrop = 0.06f;
  s.wheelR = 0.2f;
  CarPaints p = Painted(kWhitePaint, kWhitePaint);
  p.grille = kChrome;
  Car(b, s, p);
  // Rounded wings over the wheels and a chrome belt line.
  for (float x : {-0.47f, 0.47f})
    for (float z : {s.length * 0.5f - s.wheelInset, -s.length * 0.5f + s.wheelInset})
      b.Taper({x, s.belt - 0.1f, z}, {0.1f, 0.5f}, {0.06f, 0.36f}, 0.06f, 0.f, AllFaces(kWhitePaint));
  for (float x : {-0.504f, 0.504f}) b.Box({x, 0.44f, 0}, {0.01f, 0.02f, 1.9f}, kChrome);
  // White curtains inside the windows.
  b.Box({0, s.belt + 0.16f, -0.12f}, {0.9f, 0.1f, 0.7f}, Hex(0xFFFFFF));
  // Red beacon on the roof.
  b.Cylinder({0.18f, s.roof + 0.02f, 0.0f}, {0, 1, 0}, 0.1f, 0.04f, 10, kChrome, kChrome);
  b.Cylinder({0.18f, s.roof + 0.09f, 0.0f}, {0, 1, 0}, 0.08f, 0.12f, 10, kSirenRed, kSirenRed);
  b.Sphere({0.18f, s.roof + 0.15f, 0.0f}, 0.08f, 10, 4, Hex(0xFF5A5A));
  // Flag on the front left wing: saffron, white, green.
  const float fx = -0.42f, fz = s.length * 0.5f - 0.12f, fy = s.belt - s.noseDrop;
  b.Cylinder({fx, fy + 0.2f, fz}, {0, 1, 0}, 0.012f, 0.4f, 5, kChrome, kChrome);
  const float stripe = 0.06f, fl = 0.26f;
  const Color band[3] = {kSaffron, Hex(0xFFFFFF), kIndiaGreen};
  for (int i = 0; i < 3; ++i) {
    const float y1 = fy + 0.4f - i * stripe, y0 = y1 - stripe;
    const Vector3 q[4] = {{fx, y0, fz}, {fx, y0, fz - fl}, {fx, y1, fz - fl}, {fx, y1, fz}};
    b.TwoSided(q, 4, band[i], band[i]);
  }
  RaiseOrigin(*m, 0.2f);
  return Done(std::move(m));
}

}  // namespace

void AddVehicles(Entries& out) {
  AddMesh(out, "auto_rickshaw", [] { return Rickshaw(); });
  AddMesh(out, "taxi", [] { return Taxi(); });
  AddMesh(out, "politician_car", [] { return PoliticianCar(); });
  AddMesh(out, "ambulance", [] { return Ambulance(); });
  AddMesh(out, "police_car", [] { return PoliceCar(); });
  AddMesh(out, "police_jeep", [] { return PoliceJeep(); });
  AddMesh(out, "car_a", [] { return Traffic(0); });
  AddMesh(out, "car_b", [] { return Traffic(1); });
  AddMesh(out, "car_c", [] { return Traffic(2); });
}

}  // namespace art
