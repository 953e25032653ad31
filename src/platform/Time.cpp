/*
 * Keeps one State for the whole program, built on first use; the accessors read it, and a negative
 * time scale becomes 0.
 */
#include "platform/Time.h"

namespace Time {
State& state() {
  static State s;
  return s;
}
float deltaTime() { return state().deltaTime; }
double time() { return state().time; }
float timeSinceLevelLoad() { return float(state().time - state().levelStart); }
float timeScale() { return state().timeScale; }
void setTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
long frameCount() { return state().frameCount; }
}  // namespace Time
