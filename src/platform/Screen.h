#pragma once
/// The screen the game draws to, in pixels. A portrait game keeps its layouts in a portrait safe area of
/// the window: as wide as 3:4 at most (the sides of a wider window are pillarboxed) and no narrower than
/// 9:20 (the top and bottom of a taller one are letterboxed), centred, never stretched. Everything the game
/// sees (`width`, `height`, pointer positions, UI and GUI coordinates) is in that area; only the engine's
/// drawing knows the window around it.
#include "platform/Math.h"

namespace Screen {
/// The safe area's size: what layouts, pointer positions and captures count in.
int width();
int height();
/// The part of the screen not covered by notches and rounded corners (the whole screen on a desktop).
Rect safeArea();
/// Sets the window's size (drawable pixels) and places the safe area in it.
void SetSize(int windowWidth, int windowHeight);
int windowWidth();
int windowHeight();
/// The safe area in window pixels from the window's top-left corner.
Rect safeRectInWindow();
/// A window pixel (from the top-left) as a point of the safe area (outside it on the bands).
Vector2 WindowToScreenPoint(Vector2 windowPoint);
/// Where a layout made for a `referenceWidth` × `referenceHeight` screen lies when fitted whole into the
/// screen at one scale for both axes, centred (in screen pixels).
Rect FitReference(float referenceWidth, float referenceHeight);
/// The widest and the narrowest shape the safe area takes (width over height).
inline constexpr float kWidestAspect = 3.f / 4.f;
inline constexpr float kNarrowestAspect = 9.f / 20.f;
/// Keeps the display awake while a run is on (a no-op on a desktop).
void SetNeverSleep(bool never);
bool neverSleep();
}  // namespace Screen
