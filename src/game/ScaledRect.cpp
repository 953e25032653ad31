/*
 * Scales a layout rectangle by the fitted area's width over the reference width, then shifts it by
 * that area's corner.
 */
#include "game/ScaledRect.h"

#include "platform/Screen.h"

float ScaledRect::customWidth = 768;
float ScaledRect::customHeight = 1024;

Rect ScaledRect::scaledRect(float x, float y, float width, float height) {
  const Rect fit = Screen::FitReference(customWidth, customHeight);
  const float s = fit.width / customWidth;
  return Rect(fit.x + x * s, fit.y + y * s, width * s, height * s);
}
