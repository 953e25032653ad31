#pragma once
/// The game's immediate-mode layouts are written for a 768 × 1024 portrait screen; this maps them onto the
/// screen (the safe area) at one scale for both axes, the whole layout fitted in and centred, so that
/// nothing is stretched or cut on a screen of another shape.
#include "platform/Math.h"

class ScaledRect {
public:
  static float customWidth;
  static float customHeight;

  static Rect scaledRect(float x, float y, float width, float height);
  static Rect scaledRect(Rect r) { return scaledRect(r.x, r.y, r.width, r.height); }
};
