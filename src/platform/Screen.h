#pragma once
/// The screen the game draws to, in pixels.
#include "platform/Math.h"

namespace Screen {
int width();
int height();
/// The part of the screen not covered by notches and rounded corners (the whole screen on a desktop).
Rect safeArea();
void SetSize(int w, int h);
/// Keeps the display awake while a run is on (a no-op on a desktop).
void SetNeverSleep(bool never);
bool neverSleep();
}  // namespace Screen
