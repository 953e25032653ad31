#pragma once
/// The on-screen steering buttons of a player who chose not to tilt: two large half-transparent areas at the
/// bottom corners. Holding one steers through the desktop stand-in, exactly as holding Left or Right does,
/// so the car eases and settles the same. They show only while "Touch buttons" is the chosen input and the
/// run is under way (not paused, not over).
#include "platform/Describe.h"

class TouchSteerButtons : public Component {
public:
  Ref<GameObject> LeftArea, RightArea, HUDObject;
  float idleAlpha = 0.22f, heldAlpha = 0.45f;

  ~TouchSteerButtons() override;
  void Start() override { Update(); }
  void Update() override;
  static void Reflect(TypeBuilder<TouchSteerButtons>& t);

private:
  bool Held(GameObject* area, bool shown);
  bool steering_ = false;  // this component holds the stand-in's touch flags
};
