// Buttons, panels, banners, meters, icons and check boxes of the menus and the HUD.
#include "art/Catalog.h"
#include "art/UiPaint.h"

namespace art {

namespace {

using namespace pal;
using namespace ui;

// Paints the pictures of the menus and the HUD in code and adds them to the catalogue by name.
// AddUi, at the end, pairs each name with a lambda that calls a builder; the builder makes its own
// canvas, paints it from back to front and returns it as a texture, so the order of the drawing
// calls decides what covers what. Shapes are signed distance functions, negative inside: std::min
// joins two, std::max keeps their overlap, and max with a negated shape cuts a hole. The builders
// share nothing but the constant colours and small style helpers.
const Color kInk = Hex(0x2B1B12);
const Color kGreen = Hex(0x3CC43C), kBlue = Hex(0x2F8FEA), kOrange = Hex(0xFF9A1F), kRed = Hex(0xEE3B30),
            kPurple = Hex(0x9B4FE0), kPink = Hex(0xF2509A), kTeal = Hex(0x1FB8B0), kYellow = Hex(0xFFC928);

Style Flat(Color fill, float outline = 0) {
  Style s;
  s.fill = Shade::Solid(fill);
  s.outline = kInk;
  s.outlineWidth = outline;
  return s;
}

std::unique_ptr<Texture> Word(Color base, const char* word) {
  Canvas c(256, 128);
  WordButton(c, base, word);
  return c.ToTexture();
}

// Round buttons: the icon drawn in white with a dark outline on the button's face.
template <class Icon>
std::unique_ptr<Texture> Round(Color base, Icon icon) {
  // The face goes down first, since the icon is painted over it.
  Canvas c(128, 128);
  RoundButton(c, base);
  // The icon's centre is four pixels above the middle of the canvas. With s = 100 the factors in
  // the icon functions read as percentages: s * 0.27f is 27 pixels.
  icon(c, 64.f, 60.f, 100.f);
  return c.ToTexture();
}

Style IconStyle() {
  Style s;
  // The gradient is fixed to canvas rows 20 to 100, not to the icon's own height, so a small icon
  // shows only part of it.
  s.fill = Shade::Vertical(Color::White(), Hex(0xF0F0F0), 20, 100);
  s.outline = kInk;
  s.outlineWidth = 4;
  s.shadowY = 3;
  s.shadowAlpha = 0.3f;
  return s;
}

// Draws one joined shape in the common icon style. The box is the whole 128 × 128 canvas that
// Round makes, so icons need no bounds of their own, but a larger canvas would need a different
// box.
template <class D>
void IconShape(Canvas& c, D d) {
  c.Draw(0, 0, 128, 128, d, IconStyle());
}

// Body and sound waves are joined into one distance before drawing, so they share a single style
// and outline. The cross has its own colours and therefore follows as a separate call, where the
// waves would otherwise be.
void Speaker(Canvas& c, float cx, float cy, float s, bool on) {
  const float x0 = cx - s * 0.32f;
  const float body[12] = {x0, cy - s * 0.1f, x0 + s * 0.12f, cy - s * 0.1f, x0 + s * 0.3f, cy - s * 0.26f,
                          x0 + s * 0.3f, cy + s * 0.26f, x0 + s * 0.12f, cy + s * 0.1f, x0, cy + s * 0.1f};
  // The centre of both arcs. For cx = 64 and s = 100, x0 is 32 and ax is 64, two pixels right of
  // the body's edge at 62; the arcs then cross the middle line at 78 and 91.
  const float ax = x0 + s * 0.32f;
  IconShape(c, [&](float x, float y) {
    // Subtracting 2 from the distance grows the polygon by two pixels and rounds its corners.
    float d = sdf::Polygon(x, y, body, 6) - 2.f;
    if (on) {
      d = std::min(d, sdf::Arc(x, y, ax, cy, s * 0.14f, s * 0.035f, -0.8f, 0.8f));
      d = std::min(d, sdf::Arc(x, y, ax, cy, s * 0.27f, s * 0.035f, -0.9f, 0.9f));
    }
    return d;
  });
  if (!on) Cross(c, cx + s * 0.2f, cy, s * 0.32f, kRed, kInk);
}

void Gear(Canvas& c, float cx, float cy, float s) {
  IconShape(c, [&](float x, float y) {
    float d = sdf::Circle(x, y, cx, cy, s * 0.27f);
    for (int i = 0; i < 4; ++i) {  // four bars through the middle make eight teeth
      const float a = 0.7853982f * i, ca = std::cos(a), sa = std::sin(a);
      // Turns the pixel into the bar's own frame, so that one axis-aligned box serves for all four
      // angles. The bar reaches 0.37 s from the centre and the disc 0.27 s, which leaves teeth 0.1
      // s long.
      const float lx = (x - cx) * ca + (y - cy) * sa, ly = -(x - cx) * sa + (y - cy) * ca;
      d = std::min(d, sdf::RoundBox(lx, ly, 0, 0, s * 0.37f, s * 0.065f, 3));
    }
    // Cuts the round hole, radius 0.11 s. This has to follow the loop: the bars run through the
    // centre and would fill the hole again.
    return std::max(d, s * 0.11f - Len(x - cx, y - cy));
  });
}

// The three blocks stand on one line at cy + 0.34 s: 0.08 + 0.26, 0.16 + 0.18 and 0.22 + 0.12. To
// change a block's height, move its centre by the same amount, or its foot leaves that line.
void Podium(Canvas& c, float cx, float cy, float s) {
  IconShape(c, [&](float x, float y) {
    return std::min({sdf::RoundBox(x, y, cx, cy + s * 0.08f, s * 0.1f, s * 0.26f, 3),
                     sdf::RoundBox(x, y, cx - s * 0.23f, cy + s * 0.16f, s * 0.1f, s * 0.18f, 3),
                     sdf::RoundBox(x, y, cx + s * 0.23f, cy + s * 0.22f, s * 0.1f, s * 0.12f, 3)});
  });
  // The box is 20 pixels either side whatever s is. At s = 100 the star's radius is 13 and fits; a
  // much larger icon would have its star cut off at the sides.
  c.Fill(cx - 20, cy - s * 0.45f, cx + 20, cy - s * 0.15f,
         sdf::Star(cx, cy - s * 0.3f, s * 0.13f, s * 0.06f, 5, 0),
         Shade::Solid(kYellow));
}

void Cart(Canvas& c, float cx, float cy, float s) {
  const float basket[8] = {cx - s * 0.28f, cy - s * 0.2f, cx + s * 0.34f, cy - s * 0.2f, cx + s * 0.24f, cy + s * 0.1f,
                           cx - s * 0.2f, cy + s * 0.1f};
  IconShape(c, [&](float x, float y) {
    // The handle's capsule ends exactly on the basket's top left corner, so the two join without a
    // gap. The wheels stay separate circles below the basket.
    return std::min({sdf::Polygon(x, y, basket, 4) - 2.f,
                     sdf::Capsule(x, y, cx - s * 0.4f, cy - s * 0.3f, cx - s * 0.28f, cy - s * 0.2f, s * 0.04f),
                     sdf::Circle(x, y, cx - s * 0.13f, cy + s * 0.25f, s * 0.07f),
                     sdf::Circle(x, y, cx + s * 0.17f, cy + s * 0.25f, s * 0.07f)});
  });
}

void ShareNodes(Canvas& c, float cx, float cy, float s) {
  // Three node centres, used again as the ends of the two bars, so moving a node takes its bar
  // along.
  const float ax = cx + s * 0.2f, ay = cy - s * 0.22f, bx = cx - s * 0.22f, by = cy, ex = cx + s * 0.2f, ey = cy + s * 0.22f;
  IconShape(c, [&](float x, float y) {
    return std::min({sdf::Circle(x, y, ax, ay, s * 0.1f), sdf::Circle(x, y, bx, by, s * 0.1f), sdf::Circle(x, y, ex, ey, s * 0.1f),
                     sdf::Capsule(x, y, ax, ay, bx, by, s * 0.035f), sdf::Capsule(x, y, bx, by, ex, ey, s * 0.035f)});
  });
}

std::unique_ptr<Texture> Panel() {
  Canvas c(512, 512);
  const Color edge = Hex(0xE0701A);
  c.Draw(12, 12, 500, 500, [](float x, float y) { return sdf::RoundBox(x, y, 256, 258, 240, 240, 48); },
         [&] {
           // The lambda is called on the spot, just to fill in a Style within the argument list.
           Style s;
           s.fill = Shade::Vertical(Hex(0xFFF6DC), Hex(0xFFE2A8), 16, 500);
           s.outline = kInk;
           s.outlineWidth = 7;
           s.shadowY = 8;
           s.shadowAlpha = 0.35f;
           return s;
         }());
  // Inner orange border and a dotted trim.
  c.Fill(0, 0, 512, 512, [](float x, float y) { return std::fabs(sdf::RoundBox(x, y, 256, 258, 222, 222, 36)) - 5.f; },
         Shade::Solid(edge));
  for (int i = 0; i < 28; ++i) {
    // Dots are 392 / 28 = 14 pixels apart. The rows at 52 and 464 both lie 206 pixels from the
    // panel's centre line at 258, just inside the orange border.
    const float t = i / 28.f;
    const float x = 60 + t * 392;
    for (float y : {52.f, 464.f})
      c.Fill(x - 5, y - 5, x + 5, y + 5, [&](float px, float py) { return sdf::Circle(px, py, x, y, 3); }, Shade::Solid(Hex(0xFFC24A)));
  }
  return c.ToTexture();
}

std::unique_ptr<Texture> Strip() {
  Canvas c(512, 256);
  // A festive header: a wide ribbon with checkered flags at both ends and stars.
  c.Draw(8, 30, 504, 226, [](float x, float y) { return sdf::RoundBox(x, y, 256, 128, 240, 90, 40); }, Cartoon(Hex(0xFF7A1A), 38, 218, 6));
  // Chequered flags on poles at both ends.
  for (float fx : {34.f, 412.f}) {
    // A flag is 66 × 44 pixels. The two left edges, 34 and 412, mirror each other about the
    // middle: cloth covers 34 to 100 and 412 to 478.
    const float fy = 84, sq = 11, w = 6 * sq, h = 4 * sq;
    c.Fill(fx - 6, fy - 4, fx - 1, fy + 90, [&](float px, float py) { return sdf::RoundBox(px, py, fx - 3.5f, fy + 43, 2.5f, 47, 2); },
           Shade::Solid(Hex(0x5A4030)));
    // White cloth with its outline comes first; only the dark squares are then added on top.
    c.Draw(fx, fy, fx + w, fy + h, [&](float px, float py) { return sdf::RoundBox(px, py, fx + w / 2, fy + h / 2, w / 2, h / 2, 3); },
           [] {
             Style st;
             st.fill = Shade::Solid(Color::White());
             st.outline = kInk;
             st.outlineWidth = 3;
             return st;
           }());
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 4; ++j)
        if ((i + j) % 2 == 0)
          c.Fill(fx + i * sq, fy + j * sq, fx + (i + 1) * sq, fy + (j + 1) * sq,
                 [&](float px, float py) {
                   // Each square is limited to the cloth's rounded outline. Without this the dark
                   // squares at the top left and bottom right would poke out past the rounded
                   // corners.
                   return std::max(sdf::RoundBox(px, py, fx + (i + 0.5f) * sq, fy + (j + 0.5f) * sq, sq / 2, sq / 2, 0),
                                   sdf::RoundBox(px, py, fx + w / 2, fy + h / 2, w / 2, h / 2, 3));
                 },
                 Shade::Solid(Hex(0x202024)));
  }
  for (int i = 0; i < 5; ++i) {
    // Centres run from 140 to 372 in steps of 58, so the third star lands on the middle, 256, and
    // gets the larger radius. The star is drawn 20 below y, hence the extra 20 at the bottom of
    // its box.
    const float x = 140 + i * 58.f, y = 80 + (i % 2) * 16.f, r = (i == 2) ? 30.f : 20.f;
    c.Draw(x - r, y - r, x + r, y + r + 20, sdf::Star(x, y + 20, r, r * 0.45f, 5, 0),
           Cartoon(kYellow, y + 20 - r, y + 20 + r, 3));
  }
  return c.ToTexture();
}

std::unique_ptr<Texture> Banner(Color base, const char* word) {
  Canvas c(512, 128);
  const Color fold = Mul(base, 0.6f);
  // Folded ribbon tails behind the band.
  const std::vector<float> left = {4, 40, 70, 40, 70, 110, 4, 110, 24, 75};
  // Mirror image of the left tail, each x being 512 minus its partner. The fifth point makes the
  // notch, and the drawing call below relies on both lists holding exactly five points.
  const std::vector<float> right = {508, 40, 442, 40, 442, 110, 508, 110, 488, 75};
  for (const auto* p : {&left, &right})
    c.Draw(p == &left ? 0 : 440, 38, p == &left ? 72 : 512, 112, [&](float x, float y) { return sdf::Polygon(x, y, p->data(), 5); }, [&] {
      Style s;
      s.fill = Shade::Solid(fold);
      s.outline = kInk;
      s.outlineWidth = 4;
      return s;
    }());
  // The band starts at x = 46 while the left tail reaches 70, so it hides the inner ends of the
  // tails; it must be drawn after them.
  c.Draw(44, 14, 468, 100, [](float x, float y) { return sdf::RoundBox(x, y, 256, 57, 210, 42, 10); }, Cartoon(base, 15, 99, 5));
  // Lettering starts at 50 and shrinks by 2 until the word fits in 380 pixels, which leaves 20 at
  // each side of the 420-pixel band. The lower limit of 10 ends the loop even for a word that
  // never fits.
  float h = 50;
  while (Canvas::TextWidth(word, h) > 380 && h > 10) h -= 2;
  // Half the height is taken off 57, the band's middle row, so the word stays centred however far
  // it shrank.
  c.Text(word, 256, 57 - h / 2, h, Lettering(57 - h / 2, h, Color::White(), Hex(0xFFF0A0)));
  return c.ToTexture();
}

/// A dark rim around a clear window; the fill is drawn beneath it. The top bar lies along its frame; the side
/// meters stand in an upright one, so that their rim stays thin rather than stretched across the window.
std::unique_ptr<Texture> MeterFrame(bool upright) {
  const float w = upright ? 64 : 512, h = upright ? 512 : 64;
  // Braces matter here: with parentheses this line would declare a function named c.
  Canvas c{int(w), int(h)};
  // The shapes are laid out lying down; upright, a pixel's x and y swap roles.
  auto lying = [upright](auto shape) { return [=](float x, float y) { return upright ? shape(y, x) : shape(x, y); }; };
  // Cutting the inner box from the outer leaves a rim 11 pixels thick along the sides and 12 at
  // the ends. Only the shape is turned by the swap; the gradient still runs down the canvas, over
  // h.
  c.Fill(0, 0, w, h, lying([](float x, float y) {
    const float outer = sdf::RoundBox(x, y, 256, 32, 250, 28, 28), inner = sdf::RoundBox(x, y, 256, 32, 238, 17, 17);
    return std::max(outer, -inner);
  }), Shade::Vertical(Hex(0x5A4030), Hex(0x2B1B12), 4, h - 4));
  c.Fill(0, 0, w, h, lying([](float x, float y) { return std::fabs(sdf::RoundBox(x, y, 256, 32, 244, 22, 22)) - 1.5f; }),
         Shade::Solid(Hex(0xFFFFFF, 0.5f)));
  const float gx0 = 30, gy0 = 16, gx1 = 482, gy1 = 26;  // the glint along the glass, lying down
  // The helper swaps coordinates inside the shape only, so the bounds must be swapped by hand to
  // match.
  c.Fill(upright ? gy0 : gx0, upright ? gx0 : gy0, upright ? gy1 : gx1, upright ? gx1 : gy1,
         lying([](float x, float y) { return sdf::RoundBox(x, y, 256, 21, 220, 4, 4); }), Shade::Solid(Hex(0xFFFFFF, 0.28f)));
  return c.ToTexture();
}

/// A meter's fill, lying along the top bar or standing upright in a side meter (so that a little fill at
/// its start shows, rather than the squeezed edge of a lying picture).
std::unique_ptr<Texture> MeterFill(Color a, Color b, bool upright) {
  const float w = upright ? 64 : 512, h = upright ? 512 : 64;
  Canvas c{int(w), int(h)};
  auto lying = [upright](auto shape) { return [=](float x, float y) { return upright ? shape(y, x) : shape(x, y); }; };
  auto box = [](float x, float y) { return sdf::RoundBox(x, y, 256, 32, 246, 24, 24); };
  // The gradient limits are the ends of the box along the canvas's y axis: 10 to 502 upright, 8 to
  // 56 lying.
  c.Fill(0, 0, w, h, lying(box), upright ? Shade::Vertical(Mix(a, Color::White(), 0.3f), Mul(a, 0.85f), 10, 502)
                                         : Shade::Vertical(Mix(a, Color::White(), 0.3f), Mul(a, 0.85f), 8, 56));
  // Candy stripes and a glossy top.
  for (int i = -2; i < 22; ++i) {
    // Stripes are 14 wide and 28 apart, leaning 20 pixels. Counting from -2 to 21 puts the first
    // and last beyond the canvas, so the pattern runs through both ends.
    const float x = i * 28.f;
    const float p[8] = {x, 60, x + 14, 60, x + 34, 4, x + 20, 4};
    // Keeping only the overlap with the box stops the stripes at the fill's rounded ends. The
    // lambda refers to this pass's p, so it may not outlive the pass.
    auto stripe = [&](float px, float py) { return std::max(sdf::Polygon(px, py, p, 4), box(px, py)); };
    if (upright) c.Fill(4, x - 2, 60, x + 36, lying(stripe), Shade::Solid(Alpha(b, 0.45f)));
    else c.Fill(x - 2, 4, x + 36, 60, stripe, Shade::Solid(Alpha(b, 0.45f)));
  }
  // Covers rows 11 to 23 when lying; with x and y swapped it becomes a streak down the left side.
  auto gloss = [](float x, float y) { return sdf::RoundBox(x, y, 256, 17, 228, 6, 6); };
  if (upright) c.Fill(10, 20, 24, 492, lying(gloss), Shade::Solid(Hex(0xFFFFFF, 0.4f)));
  else c.Fill(20, 10, 492, 24, gloss, Shade::Solid(Hex(0xFFFFFF, 0.4f)));
  return c.ToTexture();
}

// For pictures without a button face: the icon is centred and given 120 of the 128 pixels, leaving
// a margin of 4 all round.
template <class F>
std::unique_ptr<Texture> Icon(F draw) {
  Canvas c(128, 128);
  draw(c, 64.f, 64.f, 120.f);
  return c.ToTexture();
}

std::unique_ptr<Texture> CheckBox(bool yes) {
  Canvas c(128, 128);
  const Color base = yes ? kGreen : Hex(0xB8BEC8);
  // A darker copy set 6 pixels lower than the face. The face painted next covers all but its lower
  // edge, which gives the box its thickness.
  c.Draw(12, 14, 116, 112, [](float x, float y) { return sdf::RoundBox(x, y, 64, 66, 50, 50, 18); }, Flat(Mul(base, 0.55f), 5));
  c.Draw(12, 8, 116, 108, [](float x, float y) { return sdf::RoundBox(x, y, 64, 60, 50, 50, 18); }, Cartoon(base, 10, 110, 5));
  if (yes) Tick(c, 64, 60, 70, Color::White(), kInk);
  else
    c.Fill(0, 0, 128, 128, [](float x, float y) { return sdf::RoundBox(x, y, 64, 62, 32, 32, 10); }, Shade::Solid(Hex(0x6A7280, 0.35f)));
  return c.ToTexture();
}

}  // namespace

// Names are the keys under which the pictures are added, so renaming one here also means changing
// whoever asks for it.
void AddUi(Entries& out) {
  AddTexture(out, "ui_button_play", [] { return Word(kGreen, "PLAY"); });
  AddTexture(out, "ui_button_load", [] { return Word(kBlue, "LOAD"); });
  AddTexture(out, "ui_button_retry", [] { return Word(kOrange, "RETRY"); });
  AddTexture(out, "ui_button_menu", [] { return Word(kPurple, "MENU"); });
  AddTexture(out, "ui_button_continue", [] { return Word(kGreen, "CONTINUE"); });
  AddTexture(out, "ui_button_yes", [] { return Word(kGreen, "YES"); });
  AddTexture(out, "ui_button_no", [] { return Word(kRed, "NO"); });
  AddTexture(out, "ui_button_back", [] { return Word(kBlue, "BACK"); });
  AddTexture(out, "ui_button_pause", [] {
    return Round(kOrange, [](Canvas& c, float cx, float cy, float s) {
      IconShape(c, [&](float x, float y) {
        return std::min(sdf::RoundBox(x, y, cx - s * 0.13f, cy, s * 0.07f, s * 0.22f, 4),
                        sdf::RoundBox(x, y, cx + s * 0.13f, cy, s * 0.07f, s * 0.22f, 4));
      });
    });
  });
  AddTexture(out, "ui_sound_on", [] { return Round(kGreen, [](Canvas& c, float cx, float cy, float s) { Speaker(c, cx, cy, s, true); }); });
  AddTexture(out, "ui_sound_off", [] { return Round(Hex(0x8A94A6), [](Canvas& c, float cx, float cy, float s) { Speaker(c, cx, cy, s, false); }); });
  // Podium can be passed directly because its parameters match Round's call to the icon. Speaker
  // takes an extra flag and needs a lambda around it.
  AddTexture(out, "ui_button_leaderboard", [] { return Round(kPurple, Podium); });
  AddTexture(out, "ui_button_settings", [] { return Round(kBlue, Gear); });
  AddTexture(out, "ui_button_store", [] { return Round(kPink, Cart); });
  AddTexture(out, "ui_button_share", [] { return Round(kTeal, ShareNodes); });
  AddTexture(out, "ui_button_close", [] {
    return Round(kRed, [](Canvas& c, float cx, float cy, float s) { Cross(c, cx, cy, s * 0.7f, Color::White(), kInk); });
  });
  AddTexture(out, "ui_panel", [] { return Panel(); });
  AddTexture(out, "ui_panel_strip", [] { return Strip(); });
  AddTexture(out, "ui_banner_crash", [] { return Banner(kRed, "CRASHED!"); });
  AddTexture(out, "ui_banner_busted", [] { return Banner(Hex(0x2B5FD0), "BUSTED!"); });
  AddTexture(out, "ui_banner_levelup", [] { return Banner(kGreen, "LEVEL UP!"); });
  AddTexture(out, "ui_banner_leveldown", [] { return Banner(kPurple, "LEVEL DOWN"); });
  AddTexture(out, "ui_wanted_lit", [] { return Icon([](Canvas& c, float x, float y, float s) { StarBadge(c, x, y, s, true); }); });
  AddTexture(out, "ui_wanted_unlit", [] { return Icon([](Canvas& c, float x, float y, float s) { StarBadge(c, x, y, s, false); }); });
  AddTexture(out, "ui_meter_frame", [] { return MeterFrame(false); });
  AddTexture(out, "ui_meter_frame_upright", [] { return MeterFrame(true); });
  // Colour a makes the body of the fill and b its translucent stripes.
  struct Fill {
    const char* name;
    Color a, b;
  };
  for (const Fill f : {Fill{"coin", kYellow, Hex(0xFF8A1C)}, Fill{"vote", Hex(0x2F8FEA), Hex(0xFFFFFF)},
                       Fill{"fuel", kRed, Hex(0xFFD21A)}, Fill{"distance", kTeal, Hex(0xFFFFFF)}}) {
    // Full names are put together here, for example ui_meter_fill_coin and
    // ui_meter_fill_coin_upright, so searching for one will not find it. f is captured by value
    // because the loop variable ends with each pass.
    AddTexture(out, std::string("ui_meter_fill_") + f.name, [f] { return MeterFill(f.a, f.b, false); });
    AddTexture(out, std::string("ui_meter_fill_") + f.name + "_upright", [f] { return MeterFill(f.a, f.b, true); });
  }
  AddTexture(out, "ui_icon_coin", [] { return Icon(CoinIcon); });
  AddTexture(out, "ui_icon_vote", [] { return Icon(VoteIcon); });
  AddTexture(out, "ui_icon_fuel", [] { return Icon(FuelIcon); });
  AddTexture(out, "ui_icon_distance", [] { return Icon(DistanceIcon); });
  // An empty icon leaves just the plain white button face.
  AddTexture(out, "ui_slider_knob", [] { return Round(Color::White(), [](Canvas&, float, float, float) {}); });
  AddTexture(out, "ui_checkbox_yes", [] { return CheckBox(true); });
  AddTexture(out, "ui_checkbox_no", [] { return CheckBox(false); });
}

}  // namespace art
