/*
 * Keeps one process-wide input state and hands out checked or flipped readings of it.
 */
#include "platform/Input.h"

#include "platform/Screen.h"

namespace Input {
State& state() {
  static State s;
  return s;
}

Vector3 acceleration() {
  const Vector3 a = state().acceleration;
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return {0, -1, 0};
  return a;
}

bool backKeyDown() { return state().backDown; }

Vector3 mousePosition() {
  const Vector2 p = state().pointer;
  // On a 1080-pixel-high screen, a pointer y of 100 becomes 980.
  return {p.x, float(Screen::height()) - p.y, 0};
}
}  // namespace Input
