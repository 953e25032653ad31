/*
 * Fits pictures and interface elements to the screen. Scale compares a sprite's size with the
 * window measured in world units, and PlaceUIElementAtWorldPosition turns a world point into an
 * offset from the canvas centre. Both return without changing anything when a component or camera
 * they need is missing.
 */
#include "menus/Layout.h"

#include <algorithm>

#include "platform/Rendering.h"
#include "platform/Screen.h"

void Scale::ReScale() {
  const SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
  if (!renderer) return;
  const Camera* camera = Camera::main();
  // Without a picture or a camera there is nothing to measure; a zero size would scale to infinity.
  if (!renderer->sprite || !camera || Screen::height() <= 0) return;
  const Vector2 bounds = renderer->sprite->worldSize();
  if (bounds.x <= 0 || bounds.y <= 0) return;
  // Cover the whole window, bands beside the safe area included: the camera frames the safe area's
  // height with its orthographic size, and the window shows that view widened.
  const float unitsPerPixel = 2 * camera->orthographicSize / float(Screen::height());
  const float worldHeight = unitsPerPixel * float(Screen::windowHeight());
  const float worldWidth = unitsPerPixel * float(Screen::windowWidth());
  sy = worldHeight / bounds.y;
  // The larger ratio covers both directions. With orthographic size 5, a safe height of 1000 and a
  // window of 600 by 1100 pixels, a pixel is 0.01 units and the view 6 by 11. A 4 by 10 sprite
  // gives 1.5 and 1.1, so both axes take 1.5 and `sy` keeps 1.1.
  scalex = scaley = std::max(worldWidth / bounds.x, sy);
  const std::string& n = gameObject().name;
  // The factors are computed for every sprite, but only objects with these names are resized.
  // Renaming one in the scene stops its scaling.
  if (n == "BG" || n == "GameBG" || n == "MilkPanelTutorial" || n == "MenuBG") {
    Transform& tf = transform();
    tf.setLocalScale(Vector3(scalex, scaley, tf.localScale().z));
  }
}

void PlaceUIElementAtWorldPosition::MoveToClickPoint(Vector3 objectTransformPosition) {
  const Camera* camera = Camera::main();
  RectTransform* self = GetComponent<RectTransform>();
  if (!camera || !self || !canvas) return;
  const Vector3 viewport = camera->WorldToViewportPoint(objectTransformPosition);
  const Vector2 size = canvas->sizeDelta;
  // Viewport coordinates run from 0 to 1, so half the canvas is taken off to measure from its
  // centre. On a canvas 800 wide, 0.75 gives 600 - 400 = 200 and 0.5 gives 0. This fits an element
  // anchored at the centre.
  self->setAnchoredPosition(Vector2(viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f));
}

void DemoScript::OnGUI() {
  const GUISkin& skin = guiSkin;
  // The text is a literal and the result is dropped, so nothing typed here is kept.
  GUI::TextArea(Rect(float(Screen::width() / 2 - 100), 50, 200, 30), "Click Here", skin.textArea);
}

void Scale::Reflect(TypeBuilder<Scale>& t) {
  t.field("scalex", &Scale::scalex).field("scaley", &Scale::scaley).field("sy", &Scale::sy).op("ReScale", &Scale::ReScale);
}
void PlaceUIElementAtWorldPosition::Reflect(TypeBuilder<PlaceUIElementAtWorldPosition>& t) {
  t.field("canvas", &PlaceUIElementAtWorldPosition::canvas)
      .op("MoveToClickPoint", &PlaceUIElementAtWorldPosition::MoveToClickPoint);
}
void ButtonPressEvent::Reflect(TypeBuilder<ButtonPressEvent>& t) {
  t.field("listeners", &ButtonPressEvent::listeners).op("Invoke", &ButtonPressEvent::Invoke);
}
void PressHandler::Reflect(TypeBuilder<PressHandler>& t) { t.field("OnPress", &PressHandler::OnPress); }
void DemoScript::Reflect(TypeBuilder<DemoScript>& t) { t.field("guiSkin", &DemoScript::guiSkin); }
