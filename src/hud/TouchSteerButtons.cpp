#include "hud/TouchSteerButtons.h"

#include "hud/HUD.h"
#include "platform/Controls.h"
#include "platform/Input.h"
#include "platform/Ui.h"

TouchSteerButtons::~TouchSteerButtons() {
  // A finger still down as the scene goes must not steer the next one.
  if (steering_) Input::SetTouchSteer(false, false);
}

// Brings one area in line with `shown` and tells whether the pointer is held inside it. A missing
// area counts as not held, and a hidden one returns before its image is touched. With the default
// alphas an area goes from 0.22 to 0.45 while held.
bool TouchSteerButtons::Held(GameObject* area, bool shown) {
  if (!area) return false;
  if (area->activeSelf() != shown) area->SetActive(shown);
  if (!shown) return false;
  const Input::State& in = Input::state();
  const RectTransform* rt = area->GetComponent<RectTransform>();
  const bool held = in.pointerHeld && rt && rt->ContainsScreenPoint(in.pointer);
  if (Image* image = area->GetComponent<Image>()) image->color.a = held ? heldAlpha : idleAlpha;
  return held;
}

void TouchSteerButtons::Update() {
  // Without a HUD the road counts as not halted, so the steering choice alone decides.
  const HUD* hud = HUDObject ? HUDObject->GetComponent<HUD>() : nullptr;
  const bool shown = controls::SteerChoice() == controls::Steer::Touch && !(hud && hud->RoadHalted());
  // Both calls run every time, because each also shows or hides its area.
  const bool left = Held(LeftArea, shown), right = Held(RightArea, shown);
  // On the first frame after hiding, `steering_` is still true, so the call below sends false for
  // both sides and the flag drops. From then on this line returns, leaving the touch flags alone.
  if (!shown && !steering_) return;
  Input::SetTouchSteer(left, right);
  steering_ = shown;
}

void TouchSteerButtons::Reflect(TypeBuilder<TouchSteerButtons>& t) {
  using M = TouchSteerButtons;
  t.field("LeftArea", &M::LeftArea)
      .field("RightArea", &M::RightArea)
      .field("HUDObject", &M::HUDObject).field("idleAlpha", &M::idleAlpha).field("heldAlpha", &M::heldAlpha);
}
