// Full pictures: title art, backgrounds, level intros, the game-complete card and the loading spinner.
#include "art/Catalog.h"
#include "art/UiPaint.h"

namespace art {

namespace {

using namespace pal;
using namespace ui;

const Color kInk = Hex(0x2B1B12);

std::unique_ptr<Texture> Title() {
  Canvas c(512, 256);
  // Centreline shared by the ribbon and its dashes, so both follow the same curve: about y 138 at
  // the left edge, 180 near x 268 and 143 at the right edge.
  auto road = [](float x) { return 150 + std::sin(x / 512.f * 3.14159f * 1.2f - 0.4f) * 30.f; };
  // A road ribbon swooshing behind the words.
  c.Draw(0, 100, 512, 200, [&](float x, float y) { return std::fabs(y - road(x)) - 24.f; }, [] {
    Style s;
    s.fill = Shade::Vertical(Hex(0x5A5D66), Hex(0x3A3D44), 120, 180);
    s.outline = kInk;
    s.outlineWidth = 4;
    s.shadowY = 5;
    s.shadowAlpha = 0.3f;
    return s;
  }());
  // Nine dashes, 60 apart from x 20 to 500. Each takes its height from the curve but stays level
  // instead of turning with the slope.
  for (int i = 0; i < 9; ++i) {
    const float x = 20 + i * 60.f, y = road(x);
    c.Fill(x - 17, y - 4, x + 17, y + 4, [&](float px, float py) { return sdf::RoundBox(px, py, x, y, 15, 2.5f, 2); },
           Shade::Solid(Hex(0xFFD21A)));
  }
  // The 20 and 95 given here are repeated in the Text call below; change them together so the
  // shading keeps matching the letters.
  Style big = Lettering(20, 95, Hex(0xFFF26A), Hex(0xFF8A1C), kInk);
  big.outlineWidth = 7;
  big.shadowY = 8;
  c.Text("TILT", 256, 20, 95, big, 0.75f);
  Style second = Lettering(150, 75, Hex(0xFFFFFF), Hex(0x7FE0FF), kInk);
  second.outlineWidth = 6;
  second.shadowY = 7;
  c.Text("HIGHWAY", 256, 150, 75, second, 0.72f);
  for (auto [x, y, r] : {std::array<float, 3>{60, 45, 17}, {450, 40, 14}, {480, 110, 9}, {35, 115, 10}})
    c.Draw(x - r, y - r, x + r, y + r, sdf::Star(x, y, r, r * 0.45f, 5, 0.2f),
           Cartoon(Hex(0xFFD21A), y - r, y + r, 2.5f));
  return c.ToTexture();
}

std::unique_ptr<Texture> SplashBackground() {
  Canvas c(512, 1024);
  Sunburst(c, 256, 430, Hex(0xFFB020), Hex(0xFF8A10), 18);
  return c.ToTexture();
}

std::unique_ptr<Texture> Logo() {
  Canvas c(256, 256);
  // A steering wheel in a shield, the maker's mark.
  const float shield[12] = {128, 12, 236, 44, 224, 150, 128, 244, 32, 150, 20, 44};
  // The 6 counts points, not floats, so it must stay half the length of the shield array.
  c.Draw(20, 10, 236, 246, [&](float x, float y) { return sdf::Polygon(x, y, shield, 6); }, Cartoon(Hex(0x2B5FD0), 12, 244, 7));
  const float cx = 128, cy = 118, r = 66;
  c.Draw(cx - r - 10, cy - r - 10, cx + r + 10, cy + r + 10, [&](float x, float y) {
    // The distance to a circle of radius 56, folded by fabs and reduced by 10, leaves a band from
    // radius 46 to 66.
    const float ring = std::fabs(sdf::Circle(x, y, cx, cy, r - 10)) - 10;
    const float hub = sdf::Circle(x, y, cx, cy, 16);
    // Spokes end about 54 from the centre with radius 8, so they reach about 62: inside the rim's
    // band, without poking through it.
    const float spokes = std::min({sdf::Capsule(x, y, cx, cy, cx - r + 12, cy - 4, 8), sdf::Capsule(x, y, cx, cy, cx + r - 12, cy - 4, 8),
                                   sdf::Capsule(x, y, cx, cy, cx, cy + r - 12, 8)});
    // The minimum of the distances is their union, so rim, hub and spokes are drawn as one shape
    // with one outline.
    return std::min({ring, hub, spokes});
  }, [] {
    Style s = Cartoon(Hex(0xFFD21A), 50, 190, 5);
    s.gloss = 0.3f;
    return s;
  }());
  c.Text("TH", 128, 200, 30, Lettering(200, 30));
  return c.ToTexture();
}

std::unique_ptr<Texture> MenuBackground() {
  Canvas c(512, 1024);
  RoadScene(c, 0.42f, Hex(0x3F9BEA), Hex(0xBFE8FF));
  VehicleSide(c, Vehicle::Rickshaw, 40, 930, 200);
  VehicleSide(c, Vehicle::Taxi, 280, 980, 200);
  return c.ToTexture();
}

// The level must be 1 to 4, because it indexes the hero table as level - 1 without a check.
std::unique_ptr<Texture> Intro(int level) {
  Canvas c(512, 512);
  const bool dusk = level == 3, night = level == 4;
  RoadScene(c, 0.45f, night ? Hex(0x0A1040) : dusk ? Hex(0x4A3C8A) : Hex(0x3F9BEA),
            night ? Hex(0x2C3070) : dusk ? Hex(0xFF9A5A) : Hex(0xBFE8FF), night);
  const Vehicle hero[4] = {Vehicle::Rickshaw, Vehicle::Taxi, Vehicle::Politician, Vehicle::Ambulance};
  // The hero in front; behind it what chases or escorts it.
  if (level == 3) VehicleSide(c, Vehicle::Police, 20, 410, 150);
  if (level == 1 || level == 2) VehicleSide(c, Vehicle::Police, 10, 420, 120);
  // Drawn after the police car, so the hero covers it where they overlap.
  VehicleSide(c, hero[level - 1], 170, 470, 290);
  // Level badge.
  const std::string word = "LEVEL " + std::to_string(level);
  c.Draw(140, 20, 372, 96, [](float x, float y) { return sdf::RoundBox(x, y, 256, 58, 110, 34, 34); }, Cartoon(Hex(0xFF7A1A), 24, 92, 5));
  c.Text(word, 256, 40, 36, Lettering(40, 36));
  // Motion lines behind the hero.
  for (int i = 0; i < 3; ++i) {
    // The left ends stay at x 125 while the right ends step back through 165, 157 and 149, so each
    // line is shorter than the one before.
    const float y = 400 + i * 22.f;
    c.Fill(120, y - 5, 170, y + 5, [&](float x, float py) { return sdf::Capsule(x, py, 125, y, 165 - i * 8.f, y, 3); },
           Shade::Solid(Hex(0xFFFFFF, 0.8f)));
  }
  return c.ToTexture();
}

std::unique_ptr<Texture> GameComplete() {
  Canvas c(512, 1024);
  Sunburst(c, 256, 480, Hex(0x5AD06A), Hex(0x3CB44E), 20);
  // Confetti.
  const Color confetti[5] = {Hex(0xFF4A6A), Hex(0xFFD21A), Hex(0x2F8FEA), Hex(0xFFFFFF), Hex(0x9B4FE0)};
  for (int i = 0; i < 120; ++i) {
    // The second Hash argument keeps x, y and angle apart for the same piece. Half a turn of angle
    // is enough, since a strip looks the same reversed.
    const float x = Hash(i, 1, 5) * 512, y = Hash(i, 2, 5) * 1024, a = Hash(i, 3, 5) * 3.14f;
    const float dx = std::cos(a) * 7, dy = std::sin(a) * 7;
    // Half length 7 plus radius 3 makes 10, just the reach of the box around the piece.
    c.Fill(x - 10, y - 10, x + 10, y + 10, [&](float px, float py) { return sdf::Capsule(px, py, x - dx, y - dy, x + dx, y + dy, 3); },
           Shade::Solid(confetti[i % 5]));
  }
  // Trophy: cup, handles, stem and base.
  const Color gold = Hex(0xFFC81E);
  // The handles are full rings from radius 38 to 62. The cup has to be painted after them to hide
  // their inner halves.
  c.Draw(110, 330, 402, 560, [](float x, float y) {
    return std::min(std::fabs(sdf::Circle(x, y, 160, 420, 50)) - 12, std::fabs(sdf::Circle(x, y, 352, 420, 50)) - 12);
  }, Cartoon(gold, 370, 470, 6));
  const float cup[10] = {150, 330, 362, 330, 340, 460, 256, 540, 172, 460};
  // Subtracting 6 grows the outline by that much and rounds its corners.
  c.Draw(150, 330, 362, 540, [&](float x, float y) { return sdf::Polygon(x, y, cup, 5) - 6; }, Cartoon(gold, 330, 540, 6));
  // The stem spans y 530 to 620, overlapping the cup's tip above and the base below, whose top is
  // at 614, so no gap shows at either joint.
  c.Draw(226, 530, 286, 620, [](float x, float y) { return sdf::RoundBox(x, y, 256, 575, 22, 45, 6); }, Cartoon(Hex(0xE8A010), 530, 620, 6));
  c.Draw(166, 610, 346, 690, [](float x, float y) { return sdf::RoundBox(x, y, 256, 650, 90, 36, 10); }, Cartoon(Hex(0x8A5A34), 614, 686, 6));
  c.Draw(200, 360, 312, 470, sdf::Star(256, 425, 48, 21, 5, 0), Cartoon(Hex(0xFFF2A0), 377, 473, 4));
  c.Text("GAME", 256, 120, 110, [] {
    Style s = Lettering(120, 110, Color::White(), Hex(0xFFF26A));
    s.outlineWidth = 10;
    return s;
  }());
  // Shrinks in steps of 2 until the word is at most 440 wide on the 512 canvas. The height must be
  // settled before the style is made, because Lettering takes it too.
  float h = 80;
  while (Canvas::TextWidth("COMPLETE!", h) > 440) h -= 2;
  Style done = Lettering(770, h, Color::White(), Hex(0xFFF26A));
  done.outlineWidth = 8;
  c.Text("COMPLETE!", 256, 770, h, done);
  return c.ToTexture();
}

std::unique_ptr<Texture> Loader(int frame) {
  Canvas c(128, 128);
  for (int i = 0; i < 8; ++i) {
    // Adding 8 keeps the remainder from going negative: frame 2 with dot 5 gives (2 - 5 + 8) % 8 =
    // 5. This holds for frames 0 to 7.
    const int age = (frame - i + 8) % 8;  // 0: the lit dot
    // Starting at minus a quarter turn puts dot 0 at x 64, y 22.
    const float a = -1.5707963f + 6.2831853f * i / 8.f;
    // The radius falls from 13 at age 0 to 6.7 at age 7.
    const float x = 64 + std::cos(a) * 42, y = 64 + std::sin(a) * 42, r = 13.f - age * 0.9f;
    // Dividing by 7, the greatest age, makes the blend run the full way from opaque yellow to
    // white at alpha 0.35.
    const Color col = Mix(Hex(0xFFC928), Hex(0xFFFFFF, 0.35f), age / 7.f);
    c.Draw(x - r, y - r, x + r, y + r, [&](float px, float py) { return sdf::Circle(px, py, x, y, r); }, [&] {
      Style s;
      s.fill = Shade::Solid(col);
      // The outline takes the dot's alpha, so it fades along with the fill.
      s.outline = Hex(0x2B1B12, col.a);
      s.outlineWidth = 3;
      return s;
    }());
  }
  return c.ToTexture();
}

}  // namespace

void AddPictures(Entries& out) {
  AddTexture(out, "ui_title", [] { return Title(); });
  AddTexture(out, "ui_splash_bg", [] { return SplashBackground(); });
  AddTexture(out, "ui_logo", [] { return Logo(); });
  AddTexture(out, "ui_menu_bg", [] { return MenuBackground(); });
  // The index is captured by value, so the maker still holds its own level once the loop has moved
  // on.
  for (int i = 1; i <= 4; ++i) AddTexture(out, "ui_intro_" + std::to_string(i), [i] { return Intro(i); });
  AddTexture(out, "ui_game_complete", [] { return GameComplete(); });
  // Names count from 1 but frames from 0, so ui_loader_1 is frame 0 and ui_loader_8 is frame 7.
  for (int i = 1; i <= 8; ++i) AddTexture(out, "ui_loader_" + std::to_string(i), [i] { return Loader(i - 1); });
}

}  // namespace art
