/*
 * Keeps a progress bar's fill picture in step with a value from 0 to 1. OnGUI compares that value
 * with the last painted one and, when their rounded percentages differ, has UpdateBar rebuild the
 * gradient keys and repaint the fill's masked pixels; then it draws the layers and the text.
 * UpdateGradient must run before the painting, because Gradient::Evaluate reads the keys it hands
 * over. Colours or fade settings changed on their own show only after the next UpdateBar.
 */
#include "bars/GUIBar.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Screen.h"

namespace {
// fmin/fmax pick the bound when `v` is not a number (a zero FadeFactor divides 0 by 0).
float ClampNaNSafe(float v, float lo, float hi) { return std::fmin(std::fmax(v, lo), hi); }
float Clamp01(float t) { return ClampNaNSafe(t, 0.f, 1.f); }

// Needs at least one key, sorted by time: Evaluate skips empty lists and SetKeys sorts. Outside
// the keys the nearest end key holds. With keys at 0, 0.5 and 1, t = 0.75 stops at the third with
// f = 0.5, halfway between the last two.
template <class Key, class Get>
auto Blend(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
  }
  return get(keys.back());
}
}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  // Clamping comes before the stable sort, so keys pushed onto the same bound keep their given
  // order and form a hard step there.
  for (auto& k : colorKeys) k.time = Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = Clamp01(k.time);
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colors_ = std::move(colorKeys);
  alphas_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  const float t = Clamp01(time);
  Color c = Color::White();
  if (!colors_.empty()) {
    const Vector4 v = Blend(colors_, t, [](const GradientColorKey& k) { return Vector4(k.color.r, k.color.g, k.color.b, 1); });
    c = Color(v.x, v.y, v.z, 1);
  }
  if (!alphas_.empty()) c.a = Blend(alphas_, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

GUIBar::GUIBar() : g(std::make_unique<Gradient>()) {}

// Discards a value set earlier and paints at once, since OnGUI would find 0 equal to 0 and skip
// the repaint.
void GUIBar::Start() {
  CurrentValue = 0;
  Value = 0;
  UpdateBar();
}

void GUIBar::UpdateGradient() {
  if (!g) return;
  CurrentValue = Value;
  // The fade is widest at mid-bar and shrinks towards both ends, so an empty or full bar has a
  // sharp edge. Value 0.5 with FadeFactor 6 gives about 0.167: full alpha up to 0.417, none from
  // 0.583.
  FadeValue = std::sin(Value * 3.14f) / FadeFactor;
  if (FadeFactor == 0) Log::Write("FadeFactor = 0 does not produce a good gradient all the way through the bar");
  FadeFactor = ClampNaNSafe(FadeFactor, -1, 20);
  CurrentValue = Clamp01(CurrentValue);
  Value = Clamp01(Value);
  // The lower bound keeps the two edge keys from falling on one time, and it also replaces a
  // negative or undefined fade.
  FadeValue = ClampNaNSafe(FadeValue, 0.0001f, 1);
  gck.clear();
  const size_t n = GradientColors.size();
  for (size_t i = 0; i < n; ++i) {
    // A single colour covers the whole bar (i ÷ (count − 1) has no value for one entry).
    const float time = n > 1 ? float(i) / float(n - 1) : 0.f;
    gck.push_back({GradientColors[i], time});
  }
  gak = {{1, 0}, {1, CurrentValue - FadeValue * 0.5f}, {0, CurrentValue + FadeValue * 0.5f}};
  g->SetKeys(gck, gak);
}

void GUIBar::UpdateBar() {
  UpdateGradient();
  if (!g) return;
  ++repaints_;
  if (!ValueBar || !Mask) return;
  // True on the first paint and again whenever another picture has been assigned; the new pixels
  // are copied before the previous copy is released.
  if (ValueBar != ownValueBar_.get()) {
    auto copy = std::make_unique<Texture>(ValueBar->width(), ValueBar->height());
    copy->mutablePixels() = ValueBar->pixels();
    copy->name = ValueBar->name;
    ownValueBar_ = std::move(copy);
    ValueBar = ownValueBar_.get();
  }
  Texture& bar = *ownValueBar_;
  // The two pictures should be the same size; where they are not, only their common part is painted.
  const int w = std::min(bar.width(), Mask->width());
  const int h = std::min(bar.height(), Mask->height());
  // Gradient positions follow the mask's full width, not the common part: under a 200-wide mask,
  // column 99 of a 100-wide bar reads 0.495.
  const float maskWidth = float(Mask->width());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Mask->GetPixel(x, y).a > 0.1f) bar.SetPixel(x, y, g->Evaluate(float(x) / maskWidth));
  bar.Apply();
}

void GUIBar::OnGUI() {
  // CurrentValue stays at the last painted value, so small steps add up: from 0.501, a move to
  // 0.504 still rounds to 50 and paints nothing, while 0.506 rounds to 51 and repaints.
  if (std::nearbyint(CurrentValue * 100) != std::nearbyint(Value * 100)) UpdateBar();
  // Position and size count in the HUD's 768 × 1024 reference layout, scaled as the rest of the HUD is and
  // hung from the top of the screen with the score, so the bar keeps its place in any window.
  const Rect fit = Screen::FitReference(768, 1024);
  const float scale = fit.width / 768.f;
  GUI::matrix = Matrix4(1.f);
  GUI::matrix[0][0] = GUI::matrix[1][1] = scale;
  GUI::matrix[3][0] = fit.x;
  auto draw = [&](const Texture* t) {
    if (t) GUI::DrawTexture(Rect(Position.x, Position.y, float(t->width()) * ScaleSize, float(t->height()) * ScaleSize), t);
  };
  draw(Background);
  draw(ValueBar);
  draw(Foreground);
  if (!DisplayText) return;
  GUIStyle style;
  if (OverRideTextColorWithGradient && g) {
    Color c = g->Evaluate(Value * 0.99f);
    // The sample lies inside the fade, where alpha is partial (about 0.53 at Value 0.5 with
    // FadeFactor 6), so without this the text would be see-through.
    c.a = 1;
    style.normal.textColor = c;
  } else {
    style.normal.textColor = TextColor;
  }
  style.fontSize = int(TextSize);
  style.font = TextFont;
  const float w = ValueBar ? float(ValueBar->width()) * ScaleSize : 0.f;
  const float h = ValueBar ? float(ValueBar->height()) * ScaleSize : 0.f;
  GUI::Label(Rect(Position.x + TextOffset.x, Position.y + TextOffset.y, w, h), TextString, style);
}

void GradientColorKey::Reflect(TypeBuilder<GradientColorKey>& t) {
  t.field("color", &GradientColorKey::color).field("time", &GradientColorKey::time);
}
void GradientAlphaKey::Reflect(TypeBuilder<GradientAlphaKey>& t) {
  t.field("alpha", &GradientAlphaKey::alpha).field("time", &GradientAlphaKey::time);
}
void Gradient::Reflect(TypeBuilder<Gradient>& t) {
  t.readonly<int>("colorKeyCount", [](const Gradient& g) { return int(g.colors_.size()); })
      .readonly<int>("alphaKeyCount", [](const Gradient& g) { return int(g.alphas_.size()); });
}

void GUIBar::Reflect(TypeBuilder<GUIBar>& t) {
  using B = GUIBar;
  t.field("CurrentValue", &B::CurrentValue)
      .field("Value", &B::Value)
      .field("FadeValue", &B::FadeValue)
      .field("FadeFactor", &B::FadeFactor)
      .field("Position", &B::Position)
      .field("ScaleSize", &B::ScaleSize)
      .field("DisplayText", &B::DisplayText)
      .field("TextString", &B::TextString)
      .field("TextColor", &B::TextColor)
      .field("OverRideTextColorWithGradient", &B::OverRideTextColorWithGradient)
      .field("TextFont", &B::TextFont)
      .field("TextSize", &B::TextSize)
      .field("TextOffset", &B::TextOffset)
      .field("Background", &B::Background)
      .field("Mask", &B::Mask)
      .field("ValueBar", &B::ValueBar)
      .field("Foreground", &B::Foreground)
      .field("GradientColors", &B::GradientColors)
      .field("g", &B::g)
      .field("gck", &B::gck)
      .field("gak", &B::gak)
      .field("MaskPixels", &B::MaskPixels)
      .readonly<int>("repaints", [](const GUIBar& b) { return b.repaints_; })
      .op("UpdateBar", &B::UpdateBar)
      .op("UpdateGradient", &B::UpdateGradient);
}
