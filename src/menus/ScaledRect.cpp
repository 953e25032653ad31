/*
 * Scales design coordinates by the current screen size, read anew on each call.
 */
#include "menus/ScaledRect.h"

#include "platform/Screen.h"

// Both sizes are divisors in scaledRect, so neither may be zero.
float ScaledRect::customWidth = 768;
float ScaledRect::customHeight = 1024;

Rect ScaledRect::scaledRect(float x, float y, float width, float height) {
  const float w = float(Screen::width()), h = float(Screen::height());
  return Rect(w * x / customWidth, h * y / customHeight, w * width / customWidth, h * height / customHeight);
}
