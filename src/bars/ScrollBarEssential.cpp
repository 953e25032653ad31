#include "bars/ScrollBarEssential.h"

#include <cmath>

#include "game/ScaledRect.h"
#include "platform/Log.h"
#include "run/World.h"

namespace bars {
float FillLength(float extent, int max, int value) {
  if (max == 0) return 0;
  return extent / float(max) * float(value);
}
int TileCount(float extent, float size) {
  if (!(size > 0) || !(extent > 0) || !std::isfinite(extent)) return 0;
  return int(std::ceil(extent / size));
}
}  // namespace bars

namespace {
Rect S(float x, float y, float w, float h) { return ScaledRect::scaledRect(x, y, w, h); }
float TexW(const Texture* t) { return t ? float(t->width()) : 0.f; }
float TexH(const Texture* t) { return t ? float(t->height()) : 0.f; }
bool IsAmbulanceScene() { return Scenes::activeIndex() == 9; }
}  // namespace

ScrollBarEssential::ScrollBarEssential() {
  style.fontStyle = FontStyle::Bold;
  style.normal.textColor = Color::White();
}

ScrollBarEssential::ScrollBarEssential(Rect frame, bool vertical, const Texture* frameTexture,
                                       const Texture* fillTexture, float rotation)
    : ScrollBarEssential() {
  ScrollBarDimens = frame;
  VerticleBar = vertical;
  ScrollBarBubbleTexture = frameTexture;
  ScrollTexture = fillTexture;
  texture_rotation = rotation;
  pivotVector = frame.center();
}

ScrollBarEssential::ScrollBarEssential(Rect frame, Rect fill, bool vertical, const Texture* frameTexture,
                                       const Texture* fillTexture, float rotation)
    : ScrollBarEssential(frame, vertical, frameTexture, fillTexture, rotation) {
  ScrollBarTextureDimens = fill;
}

ScrollBarEssential::ScrollBarEssential(Rect frame, Rect fill, bool vertical, const Texture* frameTexture,
                                       const Texture* fillTexture, const Texture* altFillTexture, float rotation)
    : ScrollBarEssential(frame, fill, vertical, frameTexture, fillTexture, rotation) {
  AltScrollTexture = altFillTexture;
}

void ScrollBarEssential::Start() {
  TargetScript = TargetObject ? TargetObject->GetComponent<World>() : nullptr;
  current_value = 100;
}

void ScrollBarEssential::DrawBar() { Draw(false, 0, 0); }
void ScrollBarEssential::DrawBarRed(float Green, float Red) { Draw(true, Green, Red); }

void ScrollBarEssential::Draw(bool red, float green, float redValue) {
  if (red) {
    if (current_value >= max_value) LevelUp = true;
    if (current_value <= 0 && IsAmbulanceScene()) LevelUp = LevelDown = true;
  } else {
    if (current_value > max_value) {
      Log::Write("Level Up true 1");
      LevelUp = true;
    }
    if (current_value < 0 && IsAmbulanceScene()) LevelUp = LevelDown = true;
  }
  const Matrix4 saved = GUI::matrix;
  GUIUtility::RotateAroundPivot(texture_rotation, pivotVector);
  const Rect& b = ScrollBarDimens;
  const Rect& f = ScrollBarTextureDimens;
  const bool fillFollowsFrame = f.width == 0 || f.height == 0;
  const Texture* fill = red ? AltScrollTexture : ScrollTexture;
  const Texture* frame = ScrollBarBubbleTexture;
  if (!VerticleBar) {
    if (fillFollowsFrame)
      GUI::DrawTexture(S(b.x, b.y, bars::FillLength(b.width, max_value, current_value), TexH(frame)), fill);
    else
      GUI::DrawTexture(S(b.x + f.x, b.y + f.y, bars::FillLength(f.width, max_value, current_value), f.height), fill);
    const int tiles = bars::TileCount(b.width, TexW(frame));
    for (int i = 0; i < tiles; ++i) GUI::DrawTexture(S(b.x + float(i) * TexW(frame), b.y, TexW(frame), TexH(frame)), frame);
  } else if (!LevelUp) {
    auto drawFill = [&] {
      if (fillFollowsFrame)
        GUI::DrawTexture(S(b.x, b.y + b.height, TexW(frame), bars::FillLength(b.height, max_value, -current_value)), fill);
      else
        GUI::DrawTexture(S(b.x + f.x, b.y + f.y + f.height, f.width, bars::FillLength(f.height, max_value, -current_value)),
                         fill);
    };
    if (red) {
      GUI::DrawTexture(S(b.x, b.y, b.width, b.height), frame);
      auto channel = [](float v) { return std::round(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f) / 255.f; };
      color = Color(channel(redValue), channel(green), 0, 1);
      GUI::color = color;
      drawFill();
    } else {
      drawFill();
      GUI::DrawTexture(S(b.x, b.y, b.width, b.height), frame);
    }
  }
  if (b.Contains(Event::current().mousePosition)) {
    MouseInRect = true;
    GUIUtility::RotateAroundPivot(-texture_rotation, pivotVector);
    const std::string label = std::to_string(current_value) + " / " + std::to_string(max_value);
    string_size = style.CalcSize(label);
    const float sx = string_size.x, sy = string_size.y;
    GUI::Label(S(b.x + b.width / 2 - sx / 2, b.y + b.height / 2 - sy / 2, sx, sy * 1.5f), label, style);
  } else {
    MouseInRect = false;
  }
  GUI::matrix = saved;
}

void ManaSystems::IncrimentBar(int value) {
  cvalue = current_value;
  current_value += value;
}

void ManaSystems::Initialize() {
  switch (Scenes::activeIndex()) {
    case 3: max_value = 120; break;
    case 5: max_value = 135; break;
    case 7: max_value = 150; break;
    case 9: max_value = 4500; break;
    default: break;
  }
}

void ManaSystems::Update() {
  if (current_value <= 0) current_value = 0;
  if (current_value >= max_value) current_value = max_value;
}

void VoteManaSystems::Initialize() {
  switch (Scenes::activeIndex()) {
    case 3: max_value = 200; break;
    case 5: max_value = 250; break;
    case 7: max_value = 50; break;
    case 9: max_value = current_value = 2000; break;
    default: break;
  }
}

void VoteManaSystems::Start() { current_value = IsAmbulanceScene() ? 100 : 0; }

void VoteManaSystems::Update() {
  if (current_value <= 0) current_value = IsAmbulanceScene() ? -1 : 0;
  if (current_value >= max_value) current_value = max_value;
}

void ScrollBarEssential::Reflect(TypeBuilder<ScrollBarEssential>& t) {
  using B = ScrollBarEssential;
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
      .field("AltScrollTexture", &B::AltScrollTexture)
      .field("LevelUp", &B::LevelUp)
      .field("LevelDown", &B::LevelDown)
      .field("TargetObject", &B::TargetObject)
      .field("color", &B::color)
      .field("TargetScript", &B::TargetScript)
      .op("DetermineMaxVal", &B::DetermineMaxVal)
      .op("ProcessValue", &B::ProcessValue)
      .op("DrawBarRed", &B::DrawBarRed)
      .op("DrawBar", &B::DrawBar)
      .op("IncrimentBar", &B::IncrimentBar)
      .op("getCurrentValue", &B::getCurrentValue)
      .op("getMaxValue", &B::getMaxValue);
}

void ManaSystems::Reflect(TypeBuilder<ManaSystems>& t) {
  t.base<ScrollBarEssential>()
      .field("cvalue", &ManaSystems::cvalue)
      .op("Mana", &ManaSystems::Mana)
      .op("Initialize", &ManaSystems::Initialize);
}

void VoteManaSystems::Reflect(TypeBuilder<VoteManaSystems>& t) {
  t.base<ScrollBarEssential>().op("Initialize", &VoteManaSystems::Initialize).op("HideBar", &VoteManaSystems::HideBar);
}
