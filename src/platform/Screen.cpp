/*
 * Holds the screen size and stay-awake flag in one function-local static that the Screen functions
 * read and write.
 */
#include "platform/Screen.h"

namespace {
struct ScreenState {
  int width = 768, height = 1024;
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
void SetSize(int w, int h) {
  // Each side is kept at 1 or more, so 0×0 becomes 1×1.
  S().width = w < 1 ? 1 : w;
  S().height = h < 1 ? 1 : h;
}
void SetNeverSleep(bool never) { S().neverSleep = never; }
bool neverSleep() { return S().neverSleep; }
}  // namespace Screen
