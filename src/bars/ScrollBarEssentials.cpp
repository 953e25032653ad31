/*
 * Draws the plain bars and keeps their values in range. IncrimentBar and ProcessValue add to
 * current_value without any bound, so Update has to run before DrawBar for the fill to show a
 * valid value. The health, mana and globe kinds clamp to 0 and max_value, while the experience
 * kind carries a surplus or shortfall into the neighbouring level. The Reflect functions publish
 * the fields and methods by name.
 */
#include "bars/ScrollBarEssentials.h"

#include <cmath>

namespace {
/// The plain bars lay out in raw screen pixels.
Rect Pixels(float x, float y, float width, float height) { return Rect(x, y, width, height); }
float TexW(const Texture* t) { return t ? float(t->width()) : 0.f; }
float TexH(const Texture* t) { return t ? float(t->height()) : 0.f; }
}  // namespace

void ScrollBarEssentials::DrawBar() {
  // The rotation changes the shared GUI matrix, so it is put back at the end; otherwise whatever
  // is drawn next would be turned too.
  const Matrix4 saved = GUI::matrix;
  GUIUtility::RotateAroundPivot(texture_rotation, pivotVector);
  GUI::DrawTexture(FillRect(&Pixels), ScrollTexture);
  DrawFrameTiles(&Pixels);
  DrawHoverLabel(&Pixels, true);
  GUI::matrix = saved;
}

void HealthSystem::Update() {
  if (current_value < 0) current_value = 0;
  if (current_value >= max_value) current_value = max_value;
}

void ManaSystem::Update() {
  if (current_value <= 0) current_value = 0;
  if (current_value >= max_value) current_value = max_value;
}

void GlobeBarSystem::Update() {
  if (current_value <= 0) current_value = 0;
  if (current_value >= max_value) current_value = max_value;
}

int ExperienceSystem::DetermineMaxVal(int value) {
  // Needs a value of 1 or more, since a zero root has no finite logarithm. For 1 the root is 1 and
  // its logarithm 0, which leaves 100; for 8 the root is about 2, giving roughly 40.9 + 800, cut
  // to 840.
  const float l = float(value);
  const float r = std::pow(l, 0.333f);
  return int(std::exp(r) * l * std::log(r) + 100.f * l);
}

void ExperienceSystem::Update() {
  if (current_value < 0) {
    if (level == 1) {
      current_value = 0;
    } else {
      --level;
      // The lower level's maximum is worked out before it is added: -10 at level 2 becomes 90 of
      // 100 at level 1.
      max_value = DetermineMaxVal(level);
      current_value += max_value;
    }
  } else if (current_value >= DetermineMaxVal(level)) {
    ++level;
    // The old maximum comes off before the new one replaces it: 130 at level 1 becomes 30 at level
    // 2. One call moves at most one level.
    current_value -= max_value;
    max_value = DetermineMaxVal(level);
  }
}

void GlobeBarSystem::DrawBar() {
  const Rect& b = ScrollBarDimens;
  const Texture* frame = ScrollBarBubbleTexture;
  GUI::BeginGroup(b);
  const Rect reveal = VerticleBar ? Rect(0, 0, b.width, bars::FillLength(b.height, max_value, current_value))
                                  : Rect(0, 0, bars::FillLength(b.width, max_value, current_value), b.height);
  // This inner group clips to the filled part while the texture keeps the bar's full size, so a
  // lower value hides part of it instead of squeezing it.
  GUI::BeginGroup(reveal);
  GUI::DrawTexture(Rect(0, 0, b.width, b.height), ScrollTexture);
  // Ending the clip here lets the frame tiles run along the whole bar.
  GUI::EndGroup();
  const float step = VerticleBar ? TexH(frame) : TexW(frame);
  const int tiles = bars::TileCount(VerticleBar ? b.height : b.width, step);
  for (int i = 0; i < tiles; ++i) {
    const float o = float(i) * step;
    GUI::DrawTexture(VerticleBar ? Rect(0, o, TexW(frame), TexH(frame)) : Rect(o, 0, TexW(frame), TexH(frame)), frame);
  }
  GUI::EndGroup();
  DrawHoverLabel(&Pixels, false);
}

void ScrollBarEssentials::Reflect(TypeBuilder<ScrollBarEssentials>& t) {
  using B = ScrollBarEssentials;
  t.field("style", &B::style)
      .field("string_size", &B::string_size)
      .field("pivotVector", &B::pivotVector)
      .field("MouseInRect", &B::MouseInRect)
      .field("current_value", &B::current_value)
      .field("max_value", &B::max_value)
      .field("ScrollBarDimens", &B::ScrollBarDimens)
      .field("ScrollBarTextureDimens", &B::ScrollBarTextureDimens)
      .field("VerticleBar", &B::VerticleBar)
      .field("texture_rotation", &B::texture_rotation)
      .field("ScrollBarBubbleTexture", &B::ScrollBarBubbleTexture)
      .field("ScrollTexture", &B::ScrollTexture)
      .op("IncrimentBar", &B::IncrimentBar)
      .op("ProcessValue", &B::ProcessValue)
      .op("getCurrentValue", &B::getCurrentValue)
      .op("getMaxValue", &B::getMaxValue)
      .op("DrawBar", &B::DrawBar);
}
void HealthSystem::Reflect(TypeBuilder<HealthSystem>& t) {
  t.base<ScrollBarEssentials>().op("Initialize", &HealthSystem::Initialize).op("Update", &HealthSystem::Update);
}
void ManaSystem::Reflect(TypeBuilder<ManaSystem>& t) {
  t.base<ScrollBarEssentials>().op("Initialize", &ManaSystem::Initialize).op("Update", &ManaSystem::Update);
}
void ExperienceSystem::Reflect(TypeBuilder<ExperienceSystem>& t) {
  t.base<ScrollBarEssentials>()
      .field("level", &ExperienceSystem::level)
      .op("Initialize", &ExperienceSystem::Initialize)
      .op("Update", &ExperienceSystem::Update)
      .op("getLevel", &ExperienceSystem::getLevel)
      .op("DetermineMaxVal", &ExperienceSystem::DetermineMaxVal);
}
void GlobeBarSystem::Reflect(TypeBuilder<GlobeBarSystem>& t) {
  // Update is not virtual, so each kind registers its own; DrawBar is virtual, so the base's entry
  // reaches the override above.
  t.base<ScrollBarEssentials>().op("Initialize", &GlobeBarSystem::Initialize).op("Update", &GlobeBarSystem::Update);
}
