#pragma once
/// Retained UI, laid out in scene files: screen-space canvases of rectangles with images, texts, sliders and
/// buttons. A canvas maps its 768 × 1024 reference layout onto the screen; its elements' world positions are
/// screen pixels with the origin at the bottom-left corner (as cameras count), so moving or scaling an
/// element's transform (tweens do) moves or scales it on screen. An element scaled to zero is neither drawn
/// nor hit by the pointer.
///
/// Each frame the UI system routes the frame's pointer presses and releases (the topmost element under the
/// pointer gets them; a press and a release on the same button click it), then draws every active canvas in
/// hierarchy order, before the immediate-mode GUI passes. The GUI is drawn on top, so a press on one of
/// its controls is the GUI's alone, and a press the retained UI took reaches no GUI control.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/Font.h"
#include "platform/Gui.h"
#include "platform/Math.h"
#include "platform/Texture.h"

/// One bound call of a UI event: the operation `method` ("Class.Operation", or just "Operation" for every
/// component of the target that has one) on the scene object `target`. An operation of one argument gets
/// the event's value when the event has one (a slider's new value to a float argument), else the argument
/// field of its type.
struct UiCall {
  Ref<GameObject> target;
  std::string method;
  std::string stringArgument;
  float floatArgument = 0;
  int intArgument = 0;
  bool boolArgument = false;
  mutable bool warned = false;  // a broken binding is reported once

  /// Runs the call; false when the target is gone or has no such operation.
  bool Invoke(const Value* eventValue = nullptr) const;
  static void Reflect(TypeBuilder<UiCall>& t);
};

template <>
struct FieldTraits<UiCall> : PlainFieldTraits<UiCall> {};

/// Runs every call of a bound event in order (a call that destroys later targets makes those do nothing).
void InvokeUiCalls(const std::vector<UiCall>& calls, const Value* eventValue = nullptr);

/// Rectangle of a UI element inside its parent's rectangle: anchors (fractions of the parent), the pivot
/// (fraction of itself), the size beyond the anchors' span and the pivot's offset from the anchor point.
class RectTransform : public Component {
public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  /// Offset of the pivot from the anchor reference point, in the parent's units. Setting it moves the
  /// transform; moving the transform directly (tweens, world positions) changes it.
  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 p);
  /// Size of the element in its own units.
  Vector2 size() const;
  /// The element's rectangle relative to its pivot, in its own units (y up).
  Rect rect() const;
  /// Corners in world space (= screen pixels from the bottom-left corner for a screen-space canvas):
  /// bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  /// Corners in screen pixels from the top-left corner: top-left, top-right, bottom-right, bottom-left.
  void GetScreenCorners(Vector2 out[4]) const;
  /// Screen point (pixels from the top-left corner) inside the element as drawn; never for a
  /// zero-scaled element.
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  /// Writes the transform from the anchored position (the UI system runs it before drawing, parents first)
  /// and returns the element's size, which its children are laid out within. `parentSize` is the parent
  /// element's size when the caller has it at hand: a walk down the tree then does not work out every
  /// ancestor's size again for each element.
  Vector2 LayoutWithin(const Vector2* parentSize);
  /// The same under the parent's rectangle and size, when the caller knows them (the UI system's walk does).
  Vector2 LayoutUnder(const RectTransform& parent, Vector2 parentSize) { return Place(&parent, parentSize); }
  void Layout() { LayoutWithin(nullptr); }
  /// size(), from the parent element's size when given.
  Vector2 SizeWithin(const Vector2* parentSize) const;
  void Awake() override;

  static void Reflect(TypeBuilder<RectTransform>& t);

private:
  /// The parent's rectangle, looked up again only when the parent changed or had none.
  const RectTransform* ParentRect() const;
  Vector2 ParentSizeAndOrigin(Vector2& origin, const Vector2* parentSize = nullptr) const;
  Vector2 AnchorPoint(const Vector2* parentSize = nullptr) const;
  /// The anchor reference point and the size, from the parent's origin (its pivot's offset) and size.
  Vector2 AnchorIn(Vector2 parentOrigin, Vector2 parentSize) const {
    return parentOrigin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
  }
  Vector2 SizeIn(Vector2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }
  Vector2 Place(const RectTransform* parent, Vector2 parentSize);
  void SyncFromTransform() const;
  mutable const Transform* parentSeen_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
  mutable Vector2 anchoredPosition_{0, 0};
  // The local position last written or seen: a different one means someone moved the transform.
  mutable Vector2 lastLocal_{0, 0};
  mutable bool synced_ = false;
};

/// Root of a screen-space UI: its rectangle covers the screen (the safe area); its scale factor fits the
/// whole reference resolution inside it, so that a layout made for the reference shape is never cut, and
/// a taller screen gives anchored elements more room between the top and the bottom.
class Canvas : public Component {
public:
  Vector2 referenceResolution{768, 1024};
  int sortingOrder = 0;  ///< canvases draw in increasing order, then in scene order

  float scaleFactor() const;
  /// Puts the canvas over the screen (the UI system runs it every frame).
  void FitScreen();
  /// Fits the screen and lays out every element under the canvas now.
  void LayoutNow();
  /// Lays out at creation, so that elements have their screen places before the scene starts.
  void Awake() override { LayoutNow(); }
  static void Reflect(TypeBuilder<Canvas>& t);
};

/// Base of what a canvas draws.
class Graphic : public Component {
public:
  Color color = Color::White();
  bool raycastTarget = true;  ///< takes pointer presses (and blocks those below)
  static void Reflect(TypeBuilder<Graphic>& t);
};

class Image : public Graphic {
public:
  enum FillMethod : int { Horizontal = 0, Vertical = 1 };
  const Sprite* sprite = nullptr;  ///< null draws a flat colour
  bool preserveAspect = false;
  /// A filled image shows `fillAmount` of itself (rectangle and picture alike, so the picture is cut, not
  /// squeezed), from the left or bottom edge (`fillOrigin` 0) or from the right or top edge (1).
  bool filled = false;
  int fillMethod = Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  static void Reflect(TypeBuilder<Image>& t);
};

class Text : public Graphic {
public:
  std::string text;
  int fontSize = 14;           ///< in canvas units
  int alignment = 0;           ///< a TextAnchor (0 upper-left … 8 lower-right)
  bool bold = false;
  bool wordWrap = true;
  const Font* font = nullptr;  ///< null: the default face (bold or regular)
  /// A rim around the letters (transparent: none), for text over a busy or light picture such as the sky.
  Color outlineColor = Color(0, 0, 0, 0);
  Text() { raycastTarget = false; }
  static void Reflect(TypeBuilder<Text>& t);
};

/// A bounded value shown as a bar. The slider draws nothing itself: its pictures are elements of their own
/// (a background, the fill, a knob), usually its children, so that hiding those hides the bar. The fill follows the
/// value: a filled image gets the value's share as its fill amount; any other element is stretched over
/// that share of its parent along `direction`. The knob is anchored at the value's place along `direction`.
/// An interactable slider follows the pointer from a press on it until the release.
class Slider : public Component {
public:
  enum Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float value() const { return value_; }
  /// Clamps to [minValue, maxValue] (rounding when `wholeNumbers`); notifies only a real change.
  void setValue(float v);
  /// Sets without notifying.
  void SetValueWithoutNotify(float v);
  float minValue() const { return min_; }
  void setMinValue(float v);
  float maxValue() const { return max_; }
  void setMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void setWholeNumbers(bool w);
  /// (value − min) / (max − min), 0 when the bounds meet.
  float normalizedValue() const;

  std::vector<UiCall> onValueChanged;
  int direction = LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  bool interactable = false;  ///< meters are read-only; true lets a press set the value

  /// Brings the fill to the value (the UI system runs it before it lays out the slider's children).
  void UpdateVisuals();
  static void Reflect(TypeBuilder<Slider>& t);

private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  float value_ = 0, min_ = 0, max_ = 1;
  bool whole_ = false;
};

/// A control that runs its bound calls when clicked.
class Button : public Component {
public:
  std::vector<UiCall> onClick;
  bool interactable = true;
  /// Tints of the button's own image while held down and while not interactable.
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  /// Runs the bound calls (what a press and release on the button does).
  void Click();
  /// Buttons clicked so far: a screen that gives way to any control the player works counts them.
  static inline uint64_t clicks = 0;
  static void Reflect(TypeBuilder<Button>& t);
};

namespace RectTransformUtility {
/// The point of `rect`'s plane under a screen point (pixels from the bottom-left corner, as cameras count)
/// for a screen-space canvas; false when the plane is edge-on.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, std::nullptr_t,
                                        Vector3& worldPoint);
/// The same along a ray (a camera's ray through the screen point).
bool RayToWorldPointInRectangle(const RectTransform* rect, Vector3 origin, Vector3 direction, Vector3& worldPoint);
/// The same through a camera: any type with `ScreenPointToRay(Vector3)` returning `.origin` and `.direction`;
/// a null camera is the screen-space case.
template <class Camera>
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
  if (!camera) return ScreenPointToWorldPointInRectangle(rect, screenPoint, nullptr, worldPoint);
  const auto ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
  return RayToWorldPointInRectangle(rect, ray.origin, ray.direction, worldPoint);
}
/// Whether a screen point (pixels from the bottom-left corner) lies inside the element.
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
}  // namespace RectTransformUtility
