#pragma once
/// Small layout and input helpers: a background scaler, a UI placer over world points, a press relay and
/// three trivial components.
#include <vector>

#include "platform/Describe.h"
#include "platform/Gui.h"
#include "platform/Ui.h"

/// Scales a background sprite so that it covers the whole orthographic view, keeping its aspect ratio.
class Scale : public Component {
public:
  float scalex = 0, scaley = 0, sy = 0;

  void Awake() override { ReScale(); }
  void ReScale();
  static void Reflect(TypeBuilder<Scale>& t);
};

/// Centres its UI element over a point of the world, relative to the canvas centre.
class PlaceUIElementAtWorldPosition : public Component {
public:
  Ref<RectTransform> canvas;

  void MoveToClickPoint(Vector3 objectTransformPosition);
  static void Reflect(TypeBuilder<PlaceUIElementAtWorldPosition>& t);
};

/// An event without arguments whose listeners are wired in the scene.
struct ButtonPressEvent {
  std::vector<UiCall> listeners;
  void Invoke() const { InvokeUiCalls(listeners); }
  static void Reflect(TypeBuilder<ButtonPressEvent>& t);
};

/// Relays a pointer press on its UI element to `OnPress`.
class PressHandler : public Component {
public:
  ButtonPressEvent OnPress;

  void OnPointerDown() override { OnPress.Invoke(); }
  static void Reflect(TypeBuilder<PressHandler>& t);
};

class DemoScript : public Component {
public:
  GUISkin guiSkin = GUISkin::Default();  ///< given in the scene as an object of styles

  void OnGUI() override;
  static void Reflect(TypeBuilder<DemoScript>& t);
};

/// Placeholders kept for the scenes that carry them.
class AnimateStar : public Component {
public:
  void Start() override {}
  void Update() override {}
};
class InternetChecker : public Component {};
