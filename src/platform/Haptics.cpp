/*
 * Filters, counts, limits and logs rumble requests, then hands them to the installed device
 * function, if there is one.
 */
#include "platform/Haptics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/Controls.h"
#include "platform/Log.h"

namespace Haptics {
namespace {
struct State {
  std::function<void(float, int)> device;
  int requests = 0;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void Rumble(float strength, int milliseconds) {
  if (!controls::RumbleOn()) return;
  // Must come before the clamp, which would let a NaN through. Refused requests are not counted.
  if (!std::isfinite(strength) || milliseconds <= 0) return;
  State& s = state();
  ++s.requests;
  // Rumble(1.5, 5000) is logged and played as 1.00 for 2000 ms.
  strength = std::clamp(strength, 0.f, 1.f);
  milliseconds = std::min(milliseconds, 2000);
  char line[64];
  std::snprintf(line, sizeof line, "Rumble: %.2f for %d ms", double(strength), milliseconds);
  Log::Write(line);
  if (s.device) s.device(strength, milliseconds);
}

void SetDevice(std::function<void(float, int)> device) { state().device = std::move(device); }

int requestCount() { return state().requests; }
}  // namespace Haptics
