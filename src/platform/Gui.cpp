/*
 * Describes GUI styles and skins to the reflection system, measures text for layout, finds styles
 * by name and builds the default skin. CalcSize and CalcHeight both take the font from
 * ResolvedFont and add the style's padding to the measured text. GetStyle relies on FindStyle and
 * falls back to an empty shared style, so its callers get a usable reference even for an unknown
 * name. The default skin's textures are computed pixel by pixel and kept beside the skin that
 * points to them.
 */
#include "platform/Gui.h"

#include <cctype>
#include <memory>

#include "platform/Assets.h"
#include "platform/Log.h"

void RectOffset::Reflect(TypeBuilder<RectOffset>& t) {
  t.field("left", &RectOffset::left).field("right", &RectOffset::right).field("top", &RectOffset::top).field("bottom", &RectOffset::bottom);
}

void GUIStyleState::Reflect(TypeBuilder<GUIStyleState>& t) {
  t.field("background", &GUIStyleState::background).field("textColor", &GUIStyleState::textColor);
}

void GUIStyle::Reflect(TypeBuilder<GUIStyle>& t) {
  // As a number, fontStyle is bold only for 1; other values become Normal. The short forms write
  // the same members as normal and fontStyle, so whichever is set last wins.
  t.field("name", &GUIStyle::name)
      .field("font", &GUIStyle::font)
      .field("fontSize", &GUIStyle::fontSize)
      .property<int>("fontStyle", [](GUIStyle& s) { return int(s.fontStyle); },
                     [](GUIStyle& s, int v) { s.fontStyle = v == 1 ? FontStyle::Bold : FontStyle::Normal; })
      .field("alignment", &GUIStyle::alignment)
      .field("wordWrap", &GUIStyle::wordWrap)
      .field("normal", &GUIStyle::normal)
      .field("active", &GUIStyle::active)
      .field("onNormal", &GUIStyle::onNormal)
      .field("border", &GUIStyle::border)
      .field("padding", &GUIStyle::padding)
      .field("clipping", &GUIStyle::clipping)
      // Short forms for scene files.
      .property<Color>("textColor", [](GUIStyle& s) { return s.normal.textColor; },
                       [](GUIStyle& s, Color c) { s.normal.textColor = c; })
      .property<const Texture*>("background", [](GUIStyle& s) { return s.normal.background; },
                                [](GUIStyle& s, const Texture* b) { s.normal.background = b; })
      .property<bool>("bold", [](GUIStyle& s) { return s.fontStyle == FontStyle::Bold; },
                      [](GUIStyle& s, bool b) { s.fontStyle = b ? FontStyle::Bold : FontStyle::Normal; });
}

const Font* GUIStyle::ResolvedFont() const {
  if (font) {
    // A bold request on the regular face takes the bold face.
    if (fontStyle == FontStyle::Bold && font == Font::Default()) return Font::Bold();
    // Any other font is kept even when bold is asked for, as no bold partner is known for it.
    return font;
  }
  return Font::Get(fontStyle == FontStyle::Bold);
}

Vector2 GUIStyle::CalcSize(std::string_view text) const {
  const Font* f = ResolvedFont();
  const float size = ResolvedSize();
  // Measured without a wrap width, so only '\n' breaks lines here, even when wordWrap is set.
  Vector2 m = f->Measure(text, size);
  // Empty text measures 0 × 0; it still gets one line of height, so an empty control does not
  // collapse to its padding.
  if (m.y < f->LineHeight(size)) m.y = f->LineHeight(size);
  return {m.x + float(padding.left + padding.right), m.y + float(padding.top + padding.bottom)};
}

float GUIStyle::CalcHeight(std::string_view text, float width) const {
  const Font* f = ResolvedFont();
  const float size = ResolvedSize();
  // Text wraps inside the padding: a width of 100 with 6 on each side leaves 88. If nothing is
  // left, 0 is passed, which turns wrapping off.
  const float inner = width - float(padding.left + padding.right);
  float h = f->Measure(text, size, wordWrap && inner > 0 ? inner : 0.f).y;
  if (h < f->LineHeight(size)) h = f->LineHeight(size);
  return h + float(padding.top + padding.bottom);
}

const GUIStyle& GUIStyle::none() {
  static const GUIStyle s("none");
  return s;
}

GUISkin::GUISkin() : box("box"), label("label"), button("button"), toggle("toggle"), textArea("textarea") {}

void GUISkin::Reflect(TypeBuilder<GUISkin>& t) {
  t.field("font", &GUISkin::font)
      .field("box", &GUISkin::box)
      .field("label", &GUISkin::label)
      .field("button", &GUISkin::button)
      .field("toggle", &GUISkin::toggle)
      .field("textArea", &GUISkin::textArea)
      .field("customStyles", &GUISkin::customStyles);
}

namespace {
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The sizes are equal by now, so one index serves both. The cast matters because std::tolower is
  // undefined for negative char values other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}
}  // namespace

const GUIStyle* GUISkin::FindStyle(std::string_view n) const {
  // Exact matches go first, so custom styles that differ only in case can both be reached. Custom
  // styles also come before the built-in ones, so one named "box" replaces the skin's own. The
  // returned pointer refers into the skin and must not outlive it or a change to customStyles.
  for (const GUIStyle& s : customStyles)
    if (s.name == n) return &s;
  for (const GUIStyle& s : customStyles)
    if (SameName(s.name, n)) return &s;
  if (SameName(n, "box")) return &box;
  if (SameName(n, "label")) return &label;
  if (SameName(n, "button")) return &button;
  if (SameName(n, "toggle")) return &toggle;
  if (SameName(n, "textarea")) return &textArea;
  return nullptr;
}

const GUIStyle& GUISkin::GetStyle(std::string_view n) const {
  if (const GUIStyle* s = FindStyle(n)) return *s;
  // Warn once per name, so a pass that runs every frame does not flood the log.
  static std::vector<std::string> warned;
  // The list is shared by all skins and holds only style names, so a name missing from two skins
  // is logged just for the first.
  bool seen = false;
  for (const std::string& w : warned) seen = seen || w == n;
  if (!seen) {
    warned.emplace_back(n);
    Log::Write("Unable to find style '" + std::string(n) + "' in skin '" + name + "'");
  }
  return GUIStyle::none();
}

namespace {

/// A rounded rectangle with a vertical gradient and a one-pixel outline, for the built-in skin.
std::unique_ptr<Texture> RoundedTexture(int size, float radius, Color top, Color bottom, Color outline) {
  auto t = std::make_unique<Texture>(size, size);
  const float half = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Folds the pixel centre into one quadrant and measures it from the centre of the corner
      // arc. With size 32 and radius 6, column 31 gives qx = 15.5 - 10 = 5.5; in the middle rows
      // qy is negative, so d = 5.5 - 6 = -0.5, half a pixel inside the edge.
      const float qx = std::fabs(x + 0.5f - half) - (half - radius), qy = std::fabs(y + 0.5f - half) - (half - radius);
      const float d = std::sqrt(std::max(qx, 0.f) * std::max(qx, 0.f) + std::max(qy, 0.f) * std::max(qy, 0.f)) +
                      std::min(std::max(qx, qy), 0.f) - radius;  // signed distance to the edge
      // Coverage for a smooth edge: 1 from half a pixel inside, 0 from half a pixel outside.
      const float inside = math::Clamp01(0.5f - d);
      // The outline is strongest one pixel inside the edge and fades out at the edge and two
      // pixels in.
      const float rim = math::Clamp01(1.f - std::fabs(d + 1.f)) * outline.a;
      // Divides by size - 1, so size must be at least 2.
      Color c = math::Lerp(bottom, top, float(y) / float(size - 1));  // rows count from the bottom
      // Worked out before the blend below overwrites c.a. Fill alpha 0.6 with rim 0.125 gives
      // 0.65, so the outline can only make the fill more opaque.
      const float a = c.a + (1 - c.a) * rim;
      c = math::Lerp(c, outline, rim);
      c.a = a * inside;
      t->SetPixel(x, y, c);
    }
  t->Apply();
  return t;
}

std::unique_ptr<Texture> CheckTexture(int size, Color box, Color mark) {
  auto t = RoundedTexture(size, 3, box, box, Color(1, 1, 1, 0.8f));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Two strokes of a tick, in pixel rows from the top.
      const float px = (x + 0.5f) / size, py = 1.f - (y + 0.5f) / size;
      // Distances to two diagonals, with 1.414 for the square root of 2. The first falls to the
      // right, the second rises, and they meet at (0.40, 0.70).
      const float d1 = std::fabs((py - 0.55f) - (px - 0.25f)) / 1.414f;
      const float d2 = std::fabs((py - 0.70f) + (px - 0.40f)) / 1.414f;
      // The column ranges overlap from 0.38 to 0.42, which closes the joint of the tick.
      const bool on1 = px > 0.22f && px < 0.42f && d1 < 0.07f, on2 = px > 0.38f && px < 0.80f && d2 < 0.07f;
      if (on1 || on2) t->SetPixel(x, y, mark);
    }
  t->Apply();
  return t;
}

// Owns the textures that the skin's styles hold as raw pointers, so both must live equally long.
struct DefaultSkin {
  GUISkin skin;
  std::unique_ptr<Texture> button, buttonActive, box, toggleOff, toggleOn, area;
  DefaultSkin() {
    skin.name = "Default";
    button = RoundedTexture(32, 6, Color(0.42f, 0.44f, 0.48f, 0.95f), Color(0.26f, 0.28f, 0.32f, 0.95f), Color(0.85f, 0.87f, 0.9f, 0.9f));
    // The gradient is reversed against the normal button, darker at the top, which makes it look
    // pressed.
    buttonActive = RoundedTexture(32, 6, Color(0.2f, 0.22f, 0.26f, 0.95f), Color(0.32f, 0.34f, 0.38f, 0.95f), Color(1, 1, 1, 0.9f));
    box = RoundedTexture(32, 6, Color(0.05f, 0.05f, 0.08f, 0.6f), Color(0.05f, 0.05f, 0.08f, 0.6f), Color(1, 1, 1, 0.25f));
    area = RoundedTexture(32, 4, Color(0.1f, 0.1f, 0.12f, 0.8f), Color(0.1f, 0.1f, 0.12f, 0.8f), Color(1, 1, 1, 0.35f));
    toggleOff = CheckTexture(16, Color(0.15f, 0.15f, 0.18f, 0.9f), Color(0, 0, 0, 0));
    toggleOn = CheckTexture(16, Color(0.15f, 0.15f, 0.18f, 0.9f), Color(0.4f, 1.f, 0.5f, 1.f));
    for (Texture* t : {button.get(), buttonActive.get(), box.get(), area.get(), toggleOff.get(), toggleOn.get()}) t->name = "GUI skin";

    skin.label.wordWrap = true;
    skin.label.padding = {2, 2, 2, 2};

    skin.button.normal.background = button.get();
    skin.button.active.background = buttonActive.get();
    // Matches the texture's corner radius of 6, so the curves stay within the border; change the
    // two together.
    skin.button.border = {6, 6, 6, 6};
    skin.button.padding = {6, 6, 4, 4};
    skin.button.alignment = MiddleCenter;

    skin.box.normal.background = box.get();
    skin.box.border = {6, 6, 6, 6};
    skin.box.padding = {4, 4, 4, 4};
    skin.box.alignment = UpperCenter;
    skin.box.wordWrap = true;

    skin.toggle.normal.background = toggleOff.get();
    skin.toggle.onNormal.background = toggleOn.get();
    // The 22 on the left clears the 16-pixel check texture and leaves a gap of 6 before the text.
    skin.toggle.padding = {22, 2, 2, 2};
    skin.toggle.alignment = MiddleLeft;

    skin.textArea.normal.background = area.get();
    skin.textArea.border = {4, 4, 4, 4};
    skin.textArea.padding = {4, 4, 4, 4};
    skin.textArea.wordWrap = true;
  }
};

}  // namespace

const GUISkin& GUISkin::Default() {
  // Built on the first call and kept until the program exits, so pointers to its styles stay good.
  static DefaultSkin d;
  return d.skin;
}

const GUISkin* AssetTraits<GUISkin>::Find(std::string_view n) {
  // This name is taken before the library is asked, so a library skin called "Default" is not
  // reached here.
  if (n == "Default") return &GUISkin::Default();
  return Assets::Get().Find<GUISkin>(n);
}

