// Car and shop skins, painted on the shared layouts of SkinLayout.h.
#include "art/Canvas.h"
#include "art/Catalog.h"
#include "art/Palette.h"
#include "art/SkinLayout.h"

namespace art {

namespace {

using namespace pal;

// Calls f once for each pixel of r, row by row, and overwrites that pixel with the result, so
// nothing below shows through. u and v start at 0 on the left and top edges and stop just short of
// 1 (in a 96-row area the last v is 95/96), with v running downwards. x and y are picture
// coordinates, which the painters use to seed noise.
template <class F>
void EachPixel(Canvas& c, PixelRect r, F f) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) c.at(x, y) = f(float(x - r.x) / r.w, float(y - r.y) / r.h, x, y);
}

// The box is the span of both end points widened by r, so the round caps fit inside it whichever
// way the line runs.
void Line(Canvas& c, float x0, float y0, float x1, float y1, float r, Color col) {
  c.Fill(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
         [&](float x, float y) { return sdf::Capsule(x, y, x0, y0, x1, y1, r); }, Shade::Solid(col));
}

// Each area is painted in full first and its details go on top, so the stripe, seams and handles
// must come after the side fill, which would otherwise wipe them out.
std::unique_ptr<Texture> CarSkin(Color paint, Color stripe) {
  using namespace carskin;
  Canvas c(kSkinSize, kSkinSize);
  const Color light = Mix(paint, Color::White(), 0.35f), dark = Mul(paint, 0.62f);
  // Sides: highlight along the shoulder, darker towards the sill, door seams and a pinstripe.
  EachPixel(c, kSide, [&](float u, float v, int x, int y) {
    // Both ramps equal paint at v = 0.3, so no step shows there. At v = 0.65 the second has gone
    // 0.35 / 0.7 = 0.5 of the way to dark.
    Color col = v < 0.3f ? Mix(light, paint, v / 0.3f) : Mix(paint, dark, (v - 0.3f) / 0.7f);
    if (v > 0.86f) col = Mul(dark, 0.7f);  // sill
    return Mul(col, 0.97f + 0.03f * Hash(x, y, 1));
  });
  // The distance depends on y alone, which makes a band 5 pixels tall, centred on row 44, that
  // runs off both ends of the side without caps.
  c.Fill(0, 40, 256, 48, [](float, float y) { return std::fabs(y - 44.f) - 2.5f; }, Shade::Solid(stripe));
  // The seams stop at row 80, just above the sill, which begins at row 83 (0.86 × 96 = 82.6).
  for (float x : {88.f, 168.f}) Line(c, x, 6, x, 80, 0.8f, Mul(dark, 0.7f));
  // Handles of 16 × 4 pixels, each ending 12 pixels left of its seam: 60 + 16 = 76 against 88.
  for (float x : {60.f, 140.f}) c.Fill(x, 30, x + 16, 36, [&](float px, float py) { return sdf::RoundBox(px, py, x + 8, 33, 8, 2, 2); }, Shade::Solid(kChrome));
  // Top panels: a glossy sheen across the middle.
  EachPixel(c, kTop, [&](float u, float v, int x, int y) {
    // A bell curve around the line u + v / 2 = 0.6, so the sheen slants from u = 0.6 at the top
    // edge to about u = 0.1 at the bottom.
    const float sheen = std::exp(-std::pow((u + v * 0.5f - 0.6f) * 5.f, 2.f));
    return Mix(Mix(paint, light, 0.25f), Color::White(), sheen * 0.35f);
  });
  EachPixel(c, kEnd, [&](float, float v, int, int) { return Mix(light, dark, v); });
  // Glass: sky reflection with a diagonal glint.
  EachPixel(c, kGlassArea, [&](float u, float v, int, int) {
    Color g = Mix(Hex(0x6FA8D8), Hex(0x1E3550), v);
    // The test result becomes 0 or 1 as a float, so the glint is on or off: one wide band and a
    // thin parallel one to its right.
    const float glint = std::fabs(u - v * 0.6f - 0.25f) < 0.06f || std::fabs(u - v * 0.6f - 0.42f) < 0.025f;
    return Mix(g, Color::White(), glint * 0.45f);
  });
  EachPixel(c, kTyreArea, [&](float, float, int x, int y) { return Mul(kTyre, 0.9f + 0.2f * Hash(x, y, 4)); });
  EachPixel(c, kHubArea, [&](float u, float v, int, int) { return Mix(Hex(0xE8ECF0), Hex(0x8A9098), (u + v) * 0.5f); });
  EachPixel(c, kHeadlightArea, [&](float u, float v, int, int) {
    return Mix(Color::White(), kHeadlight, Len(u - 0.4f, v - 0.4f) * 1.5f);
  });
  EachPixel(c, kTaillightArea, [&](float u, float v, int, int) {
    return Mix(Hex(0xFF6A5A), kTaillight, Len(u - 0.4f, v - 0.4f) * 1.5f);
  });
  EachPixel(c, kGrille, [&](float, float v, int, int) {
    // Six bars over 32 rows, a little over 5 rows each; the even ones, starting with the top one,
    // are the lighter grey.
    return int(v * 6) % 2 ? Hex(0x1A1A1E) : Hex(0x55585E);
  });
  EachPixel(c, kPlate, [&](float u, float v, int, int) {
    const bool border = u < 0.06f || u > 0.94f || v < 0.12f || v > 0.88f;
    return border ? Hex(0x202020) : Hex(0xF8F4E0);
  });
  // A height of 14 starting at row 9 leaves 9 rows above and below in the 32-row plate.
  c.Text("MH 12", kPlate.x + 32.f, kPlate.y + 9.f, 14.f, Style{Shade::Solid(Hex(0x202020))}, 0.5f);
  EachPixel(c, kTrimArea, [&](float, float v, int x, int y) { return Mul(kBlackTrim, 1.1f - 0.3f * v + 0.1f * Hash(x, y, 8)); });
  // Brightest at v = 0.35 and darker both ways; the weight reaches 0.99 on the last row (v =
  // 31/32), so it stays within the ramp.
  EachPixel(c, kChromeArea, [&](float, float v, int, int) { return Mix(Hex(0xF4F6F8), Hex(0x8C939C), std::fabs(v - 0.35f) * 1.6f); });
  EachPixel(c, kUnder, [&](float, float, int, int) { return Hex(0x2A2A2E); });
  return c.ToTexture();
}

struct ShopLook {
  const char* word;
  Color board, letters, wall, awningA, awningB;
  // Picks the row of the goods colour table and also the shape of the items; 0 and 2 get rounded
  // ones.
  int goods;  // what sits on the shelves
};

// Paints one shop picture from a look. The two painted words, on the sign and on the poster, come
// from the same s.word, and the wall band takes its colour from the awning so the parts match.
std::unique_ptr<Texture> ShopSkin(const ShopLook& s) {
  using namespace shopskin;
  Canvas c(kSkinSize, kSkinSize);
  // Sign board: painted plank with a border, bold outlined word and little dots of decoration.
  EachPixel(c, kSign, [&](float u, float v, int x, int y) {
    // The limits differ because the board is not square: 0.025 × 256 and 0.09 × 72 both give a
    // border of about 6.5 pixels.
    const bool border = u < 0.025f || u > 0.975f || v < 0.09f || v > 0.91f;
    Color col = border ? Mul(s.board, 0.55f) : Mix(Mix(s.board, Color::White(), 0.15f), s.board, v);
    // x / 3 is an integer division, so three neighbouring pixels share a value and the grain looks
    // drawn out along the plank.
    return Mul(col, 0.95f + 0.05f * Hash(x / 3, y, 2));
  });
  Style letters;
  // Rows 14 to 58 enclose the letters at both heights used below: 16 to 56 at height 40, 19 to 53
  // at height 34.
  letters.fill = Shade::Vertical(Mix(s.letters, Color::White(), 0.3f), s.letters, 14, 58);
  letters.outline = Hex(0x1A1410);
  letters.outlineWidth = 3.f;
  letters.shadowX = 3;
  letters.shadowY = 3;
  letters.shadowAlpha = 0.35f;
  // The stars leave columns 20 to 236 free, 216 pixels, so a word wider than 210 is set smaller.
  // This is a single step: a longer new word is not measured again.
  const float h = Canvas::TextWidth(s.word, 40.f) > 210.f ? 34.f : 40.f;
  c.Text(s.word, 128.f, 36.f - h * 0.5f, h, letters);
  for (float x : {14.f, 242.f})
    c.Fill(x - 6, 30, x + 6, 42, sdf::Star(x, 36, 6, 2.6f, 5, 0),
           Shade::Solid(s.letters));
  // Open front: dark interior, shelves with goods, counter in the lower third.
  EachPixel(c, kFront, [&](float u, float v, int, int) {
    const bool frame = u < 0.05f || u > 0.95f || v < 0.04f;
    return frame ? Mul(s.wall, 0.7f) : Mix(Hex(0x3A2A22), Hex(0x20160F), v);
  });
  const Color goods[4][3] = {{Hex(0xE0B060), Hex(0xC04030), Hex(0xF0F0E0)},   // chai: jars, glasses, kettle
                             {Hex(0x3FAF4A), Hex(0xE03A8A), Hex(0xF2D24A)},   // paan: leaves, packets
                             {Hex(0xFF8AB8), Hex(0xFFD040), Hex(0xFFA030)},   // sweets
                             {Hex(0x3A3A44), Hex(0x4A90E0), Hex(0xE04040)}};  // phones and boxes
  // Shelf origins fall on rows 86, 112 and 138. The last board ends at row 160, where the counter
  // starts, so a fourth shelf or a wider spacing would run into the counter.
  for (int shelf = 0; shelf < 3; ++shelf) {
    const float y = kFront.y + 14.f + shelf * 26.f;
    c.Fill(kFront.x + 6, y + 18, kFront.x + 122, y + 22, [](float, float) { return -1.f; }, Shade::Solid(Hex(0x8A5A34)));
    for (int i = 0; i < 7; ++i) {
      const float x = kFront.x + 14.f + i * 15.5f;
      // The modulo keeps the row inside the table, and adding shelf shifts the colours by one per
      // shelf so that equal colours don't stack in columns.
      const Color col = goods[s.goods % 4][(i + shelf) % 3];
      // Both shapes end at y + 18 (12 + 6 and 11 + 7), the top of the board, so the items stand on
      // it.
      if (s.goods == 2 || s.goods == 0)
        c.Fill(x - 6, y + 6, x + 6, y + 18, [&](float px, float py) { return sdf::RoundBox(px, py, x, y + 12, 5, 6, 4); }, Shade::Solid(col));
      else
        c.Fill(x - 6, y + 4, x + 6, y + 18, [&](float px, float py) { return sdf::RoundBox(px, py, x, y + 11, 5, 7, 1); }, Shade::Solid(col));
    }
  }
  // A constant distance of -1 counts as inside everywhere, which fills the whole box.
  c.Fill(kFront.x + 4, kFront.y + 88, kFront.x + 124, kFront.y + 120, [](float, float) { return -1.f; },
         Shade::Vertical(Mul(s.wall, 0.95f), Mul(s.wall, 0.7f), kFront.y + 88.f, kFront.y + 120.f));
  // Walls: washed colour with a painted band and some grime.
  const NoiseField grimeN(16, 3, 9);
  EachPixel(c, kWall, [&](float u, float v, int x, int y) {
    Color col = Mix(Mix(s.wall, Color::White(), 0.1f), Mul(s.wall, 0.85f), v);
    if (v > 0.82f) col = Mul(s.awningA, 0.8f);
    const float grime = grimeN(x / 16.f, y / 16.f);
    return Mul(col, 0.9f + 0.15f * grime);
  });
  // The poster is centred at (64, 45) of the wall, and the word below, 14 high from row 38, has
  // the same middle.
  c.Fill(kWall.x + 30, kWall.y + 20, kWall.x + 98, kWall.y + 70,
         [&](float px, float py) { return sdf::RoundBox(px, py, kWall.x + 64.f, kWall.y + 45.f, 30, 22, 3); },
         Shade::Solid(Mix(s.board, Color::White(), 0.5f)));  // poster
  c.Text(s.word, kWall.x + 64.f, kWall.y + 38.f, 14.f, Style{Shade::Solid(Mul(s.letters, 0.8f))}, 0.5f);
  // The sine runs through about 9.5 periods (60 / 2π), which gives ridges some 13 pixels apart
  // with brightness between 0.6 and 1.
  EachPixel(c, kRoof, [&](float u, float, int, int) { return Mul(Hex(0x9AA0A6), 0.8f + 0.2f * std::sin(u * 60.f)); });
  EachPixel(c, kTrim, [&](float, float v, int, int) { return Mix(Hex(0xEDE6D6), Hex(0xB8AE98), v); });
  EachPixel(c, kAwning, [&](float u, float v, int, int) {
    // Eight stripes of 16 pixels, starting with awningB at the left edge.
    Color col = int(u * 8) % 2 ? s.awningA : s.awningB;
    if (v > 0.85f) col = Mul(col, 0.8f);  // scalloped edge in shadow
    return col;
  });
  return c.ToTexture();
}

}  // namespace

// Registers each skin under its name together with a closure that paints it when called. The names
// are the keys under which the pictures are added, so renaming one affects whoever looks it up.
void AddSkins(Entries& out) {
  struct Car {
    const char* name;
    Color paint, stripe;
  };
  static const Car cars[] = {{"car_skin_red", Hex(0xE3262E), Hex(0xFFFFFF)},
                             {"car_skin_blue", Hex(0x2B6BE0), Hex(0xFFD21A)},
                             {"car_skin_green", Hex(0x2DB34A), Hex(0xFFFFFF)},
                             {"car_skin_white", Hex(0xF2F2EE), Hex(0xE3262E)},
                             {"car_skin_orange", Hex(0xFF8A1C), Hex(0x202024)}};
  // The car is captured by value, so the closure doesn't depend on the loop variable.
  for (const Car& car : cars) AddTexture(out, car.name, [car] { return CarSkin(car.paint, car.stripe); });
  static const ShopLook shops[] = {
      {"CHAI", Hex(0xE8402A), Hex(0xFFE04A), Hex(0xF2D27A), Hex(0xE8402A), Hex(0xFFF4E0), 0},
      {"PAAN", Hex(0x1F9E45), Hex(0xFFFFFF), Hex(0x9ED9C0), Hex(0x1F9E45), Hex(0xFFE04A), 1},
      {"SWEETS", Hex(0xE0408A), Hex(0xFFF2A0), Hex(0xFFC8DC), Hex(0xE0408A), Hex(0xFFFFFF), 2},
      {"MOBILE", Hex(0x2B5FD0), Hex(0xFFD21A), Hex(0xBFD4F4), Hex(0x2B5FD0), Hex(0xFFFFFF), 3}};
  for (int i = 0; i < 4; ++i) {
    // A copy for the closure below. Its word is still a bare pointer, which stays valid because it
    // points to a string literal.
    const ShopLook look = shops[i];
    AddTexture(out, "shop_skin_" + std::to_string(i + 1), [look] { return ShopSkin(look); });
  }
}

}  // namespace art
