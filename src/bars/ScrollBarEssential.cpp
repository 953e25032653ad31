/*
 * Draws a meter and raises its level flags, with the maximum and limits set per scene by the two
 * subclasses. DrawBar and DrawBarRed both lead to Draw, which first tests the value against its
 * limits, then draws fill, frame and label under a rotated matrix. Initialize reads the active
 * scene index, so it must run once that scene is active and before the first draw; until then the
 * maximum is 0 and DrawBarRed would raise LevelUp at value 0.
 */
#include "bars/ScrollBarEssential.h"

#include <cmath>

#include "game/ScaledRect.h"
#include "platform/Log.h"
#include "run/World.h"

namespace {
bool IsAmbulanceScene() { return Scenes::activeIndex() == 9; }
}  // namespace

ScrollBarEssential::ScrollBarEssential(Rect frame, Rect fill, bool vertical, const Texture* frameTexture,
                                       const Texture* fillTexture, const Texture* altFillTexture, float rotation)
    : ScrollBarBody(frame, fill, vertical, frameTexture, fillTexture, rotation) {
  AltScrollTexture = altFillTexture;
}

// ManaSystems and VoteManaSystems override this without calling it, so neither the target lookup
// nor the 100 applies to them.
void ScrollBarEssential::Start() {
  TargetScript = TargetObject ? TargetObject->GetComponent<World>() : nullptr;
  current_value = 100;
}

void ScrollBarEssential::DrawBar() { Draw(false, 0, 0); }
void ScrollBarEssential::DrawBarRed(float Green, float Red) { Draw(true, Green, Red); }

void ScrollBarEssential::Draw(bool red, float green, float redValue) {
  // The red bar counts reaching a limit, the plain bar only passing it: at 120 of 120 DrawBarRed
  // sets LevelUp and DrawBar does not. Draw sets these flags but does not clear them.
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
  // Both the rotation below and the counter-rotation in DrawHoverLabel alter the matrix; restoring
  // it at the end keeps them off whatever is drawn next.
  const Matrix4 saved = GUI::matrix;
  GUIUtility::RotateAroundPivot(texture_rotation, pivotVector);
  const Rect& b = ScrollBarDimens;
  const Texture* fill = red ? AltScrollTexture : ScrollTexture;
  const Texture* frame = ScrollBarBubbleTexture;
  if (!VerticleBar) {
    GUI::DrawTexture(FillRect(&ScaledRect::scaledRect), fill);
    DrawFrameTiles(&ScaledRect::scaledRect);
  } else if (!LevelUp) {
    // Reached only while LevelUp is unset, so a vertical bar disappears once the level ends,
    // though its hover label still shows. The frame is stretched once here instead of tiled.
    const Rect whole = ScaledRect::scaledRect(b.x, b.y, b.width, b.height);
    if (red) {
      GUI::DrawTexture(whole, frame);
      // Clamps to 0 … 1 and rounds to steps of 1/255, so 0.5 becomes 128/255.
      auto channel = [](float v) { return std::round(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f) / 255.f; };
      color = Color(channel(redValue), channel(green), 0, 1);
      GUI::color = color;
      GUI::DrawTexture(FillRect(&ScaledRect::scaledRect), fill);
    } else {
      GUI::DrawTexture(FillRect(&ScaledRect::scaledRect), fill);
      GUI::DrawTexture(whole, frame);
    }
  }
  DrawHoverLabel(&ScaledRect::scaledRect, true);
  GUI::matrix = saved;
}

void ManaSystems::IncrimentBar(int value) {
  // Holds a single step of undo for Mana(): 80 plus 15 gives 95 with 80 kept, and a second call
  // overwrites the 80 with 95.
  cvalue = current_value;
  current_value += value;
}

void ManaSystems::Initialize() {
  switch (Scenes::activeIndex()) {
    case 3: max_value = 120; break;
    case 5: max_value = 135; break;
    case 7: max_value = 150; break;
    case 9: max_value = 4500; break;
    // Other scenes keep the maximum they had; if that is 0, Update holds the value at 0.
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
    // Start sets 100 in this same scene, so whichever of Initialize and Start runs last decides
    // the opening value.
    case 9: max_value = current_value = 2000; break;
    default: break;
  }
}

void VoteManaSystems::Start() { current_value = IsAmbulanceScene() ? 100 : 0; }

void VoteManaSystems::Update() {
  // The -1 lets an emptied bar pass DrawBar's "below 0" test in the ambulance scene, which a floor
  // of 0 would never do.
  if (current_value <= 0) current_value = IsAmbulanceScene() ? -1 : 0;
  if (current_value >= max_value) current_value = max_value;
}

void ScrollBarEssential::Reflect(TypeBuilder<ScrollBarEssential>& t) {
  using B = ScrollBarEssential;
  // The ops are bound through base-class member pointers, so calling a virtual one on a subclass
  // object runs the subclass's override.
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
