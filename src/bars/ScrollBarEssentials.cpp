/*
 * Draws value bars in immediate mode and keeps their values in range. IncrimentBar and
 * ProcessValue add to current_value without any limit; the Update of each kind then clamps it or,
 * for experience, turns the excess into a level change. Initialize sets max_value, which is 0
 * until then, so it comes before the first Update. DrawBar paints the fill first, the frame tiles
 * over it and the hover label last.
 */
#include "bars/ScrollBarEssentials.h"

#include <cmath>
#include <string>

#include "bars/ScrollBarEssential.h"

namespace {
// A missing texture measures 0, so rectangles can be computed without a null test.
float TexW(const Texture* t) { return t ? float(t->width()) : 0.f; }
float TexH(const Texture* t) { return t ? float(t->height()) : 0.f; }
}  // namespace

ScrollBarEssentials::ScrollBarEssentials() {
  style.fontStyle = FontStyle::Bold;
  style.normal.textColor = Color::White();
}

ScrollBarEssentials::ScrollBarEssentials(Rect frame, bool vertical, const Texture* frameTexture,
                                         const Texture* fillTexture, float rotation)
    : ScrollBarEssentials() {
  ScrollBarDimens = frame;
  VerticleBar = vertical;
  ScrollBarBubbleTexture = frameTexture;
  ScrollTexture = fillTexture;
  texture_rotation = rotation;
  // The pivot is taken once from the frame's centre; a later change to ScrollBarDimens does not
  // move it.
  pivotVector = frame.center();
}

ScrollBarEssentials::ScrollBarEssentials(Rect frame, Rect fill, bool vertical, const Texture* frameTexture,
                                         const Texture* fillTexture, float rotation)
    : ScrollBarEssentials(frame, vertical, frameTexture, fillTexture, rotation) {
  // The fill's x and y are offsets from the frame's corner. A zero width or height makes DrawBar
  // size the fill from the frame instead.
  ScrollBarTextureDimens = fill;
}

void ScrollBarEssentials::DrawHoverLabel(bool rotateBack) {
  const Rect& b = ScrollBarDimens;
  // The test uses the unrotated frame rectangle, whatever texture_rotation is.
  if (!b.Contains(Event::current().mousePosition)) {
    MouseInRect = false;
    return;
  }
  MouseInRect = true;
  // Turning by the opposite angle about the same pivot cancels the rotation set in DrawBar, so the
  // text reads level on a rotated bar.
  if (rotateBack) GUIUtility::RotateAroundPivot(-texture_rotation, pivotVector);
  const std::string label = std::to_string(current_value) + " / " + std::to_string(max_value);
  string_size = style.CalcSize(label);
  const float sx = string_size.x, sy = string_size.y;
  // With a 100 by 20 frame at (0, 0) and text of 40 by 10, the label starts at (30, 5) and is 15
  // high; the extra half height extends downward only.
  GUI::Label(Rect(b.x + b.width / 2 - sx / 2, b.y + b.height / 2 - sy / 2, sx, sy * 1.5f), label, style);
}

void ScrollBarEssentials::DrawBar() {
  // GUI::matrix is shared drawing state, so it is saved here and put back at the end; otherwise
  // the rotation would carry over into whatever is drawn next.
  const Matrix4 saved = GUI::matrix;
  GUIUtility::RotateAroundPivot(texture_rotation, pivotVector);
  const Rect& b = ScrollBarDimens;
  const Rect& f = ScrollBarTextureDimens;
  const bool fillFollowsFrame = f.width == 0 || f.height == 0;
  const Texture* frame = ScrollBarBubbleTexture;
  if (!VerticleBar) {
    if (fillFollowsFrame)
      GUI::DrawTexture(Rect(b.x, b.y, bars::FillLength(b.width, max_value, current_value), TexH(frame)), ScrollTexture);
    else
      GUI::DrawTexture(Rect(b.x + f.x, b.y + f.y, bars::FillLength(f.width, max_value, current_value), f.height),
                       ScrollTexture);
    // The frame is repeated along the bar at its texture's own size: with 64-pixel tiles and b.x
    // at 10, the third one starts at 138.
    const int tiles = bars::TileCount(b.width, TexW(frame));
    for (int i = 0; i < tiles; ++i) GUI::DrawTexture(Rect(b.x + float(i) * TexW(frame), b.y, TexW(frame), TexH(frame)), frame);
  } else {
    // A vertical fill is anchored at the bottom edge and passes the value negated, the reverse of
    // the horizontal case.
    if (fillFollowsFrame)
      GUI::DrawTexture(Rect(b.x, b.y + b.height, TexW(frame), bars::FillLength(b.height, max_value, -current_value)),
                       ScrollTexture);
    else
      GUI::DrawTexture(
          Rect(b.x + f.x, b.y + f.y + f.height, f.width, bars::FillLength(f.height, max_value, -current_value)),
          ScrollTexture);
    const int tiles = bars::TileCount(b.height, TexH(frame));
    for (int i = 0; i < tiles; ++i) GUI::DrawTexture(Rect(b.x, b.y + float(i) * TexH(frame), TexW(frame), TexH(frame)), frame);
  }
  DrawHoverLabel(true);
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

// Needs a value of at least 1, since the logarithm has no finite result at 0. Level 1 gives
// exactly 100 because ln(1) removes the first term; level 2 gives 201.
int ExperienceSystem::DetermineMaxVal(int value) {
  const float l = float(value);
  const float r = std::pow(l, 0.333f);
  return int(std::exp(r) * l * std::log(r) + 100.f * l);
}

// Moves at most one level per call, so a larger surplus is worked off over several calls. At level
// 2 a value of -1 becomes 99 of 100 at level 1.
void ExperienceSystem::Update() {
  if (current_value < 0) {
    if (level == 1) {
      current_value = 0;
    } else {
      --level;
      max_value = DetermineMaxVal(level);
      current_value += max_value;
    }
  } else if (current_value >= DetermineMaxVal(level)) {
    ++level;
    // The old maximum must be subtracted before it is replaced: 105 at level 1 becomes 5 of 201 at
    // level 2.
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
  // The nested group clips the full-size fill drawn next, so a change in value uncovers more of
  // the picture without stretching it. Coordinates inside are relative to the frame's corner.
  GUI::BeginGroup(reveal);
  GUI::DrawTexture(Rect(0, 0, b.width, b.height), ScrollTexture);
  GUI::EndGroup();
  const float step = VerticleBar ? TexH(frame) : TexW(frame);
  const int tiles = bars::TileCount(VerticleBar ? b.height : b.width, step);
  for (int i = 0; i < tiles; ++i) {
    const float o = float(i) * step;
    GUI::DrawTexture(VerticleBar ? Rect(0, o, TexW(frame), TexH(frame)) : Rect(o, 0, TexW(frame), TexH(frame)), frame);
  }
  GUI::EndGroup();
  // Drawn after both groups are closed because the label uses the frame's screen coordinates. No
  // rotation was applied here, so there is none to undo.
  DrawHoverLabel(false);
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
  t.base<ScrollBarEssentials>().op("Initialize", &GlobeBarSystem::Initialize).op("Update", &GlobeBarSystem::Update);
}
