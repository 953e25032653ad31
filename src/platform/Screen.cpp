/*
 * Keeps one process-wide record of the window and the safe area centred in it. SetSize derives the
 * area from the window, and the other geometry functions only read the result, so they are current
 * as of its last call.
 */
#include "platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace {
struct ScreenState {
  int windowWidth = 768, windowHeight = 1024;
  int width = 768, height = 1024;
  int left = 0, top = 0;
  bool neverSleep = false;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

namespace Screen {
int width() { return S().width; }
int height() { return S().height; }
Rect safeArea() { return {0, 0, float(S().width), float(S().height)}; }
int windowWidth() { return S().windowWidth; }
int windowHeight() { return S().windowHeight; }
Rect safeRectInWindow() { return {float(S().left), float(S().top), float(S().width), float(S().height)}; }
Vector2 WindowToScreenPoint(Vector2 p) { return {p.x - float(S().left), p.y - float(S().top)}; }

Rect FitReference(float rw, float rh) {
  const float w = float(S().width), h = float(S().height);
  // The smaller ratio makes both sides fit: 384 × 768 in 768 × 1024 scales by 4/3 to 512 × 1024,
  // at x = 128. A reference without a positive size is not scaled.
  const float scale = rw > 0 && rh > 0 ? std::min(w / rw, h / rh) : 1.f;
  return {(w - rw * scale) * 0.5f, (h - rh * scale) * 0.5f, rw * scale, rh * scale};
}

void SetSize(int w, int h) {
  ScreenState& s = S();
  s.windowWidth = w < 1 ? 1 : w;
  s.windowHeight = h < 1 ? 1 : h;
  const float ww = float(s.windowWidth), wh = float(s.windowHeight);
  s.width = s.windowWidth;
  s.height = s.windowHeight;
  // At most one side shrinks: a 1600 × 1000 window gives a width of 750 and left = 425, a 900 ×
  // 2400 one a height of 2000 and top = 200.
  if (ww > wh * kWidestAspect) s.width = int(std::lround(wh * kWidestAspect));
  else if (ww < wh * kNarrowestAspect) s.height = int(std::lround(ww / kNarrowestAspect));
  if (s.width < 1) s.width = 1;
  if (s.height < 1) s.height = 1;
  s.left = (s.windowWidth - s.width) / 2;
  s.top = (s.windowHeight - s.height) / 2;
}

void SetNeverSleep(bool never) { S().neverSleep = never; }
bool neverSleep() { return S().neverSleep; }
}  // namespace Screen
