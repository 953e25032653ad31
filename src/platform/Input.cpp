#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Controls.h"
#include "platform/Screen.h"

namespace Input {
State& state() {
  static State s;
  return s;
}

Vector3 rawAcceleration() {
  const Vector3 a = state().acceleration;
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) return {0, -1, 0};
  return a;
}

Vector3 acceleration() {
  const Vector3 a = rawAcceleration();
  if (!state().sensorTilt) return a;
  return controls::Tune(a, controls::Neutral(), controls::Sensitivity());
}

void SetSensorReading(Vector3 reading) {
  State& in = state();
  in.acceleration = reading;
  in.sensorTilt = true;
}

void SetTouchSteer(bool left, bool right) {
  State& in = state();
  in.touchLeft = left;
  in.touchRight = right;
}

bool backKeyDown() { return state().backDown; }

void SetKey(Key key, bool down) {
  State& in = state();
  bool& held = in.keys[int(key)];
  // Testing `held` makes this fire on the press alone: repeated down events for a key already held
  // do not set it again.
  if ((key == Key::Escape || key == Key::BoundBack) && down && !held) in.backDown = true;
  held = down;
}

bool SetNamedKey(std::string_view name, bool down) {
  State& in = state();
  if (name.empty() || in.textWanted) return false;  // a focused text field types the keys
  if (in.capturingKey) {
    // Releases are swallowed too while capturing, so only a press can become the binding.
    if (!down) return true;
    // Escape gives up the capture: the binding stays as it was.
    in.capturedKey.assign(controls::SameKeyName(name, "Escape") ? "" : name);
    in.capturingKey = false;
    return true;
  }
  using controls::Action;
  // The first match wins when one key is bound to several actions. Pause has no held state:
  // `pauseDown` latches, so a release in the same frame does not erase the press.
  if (controls::SameKeyName(controls::BoundKey(Action::SteerLeft), name)) SetKey(Key::BoundLeft, down);
  else if (controls::SameKeyName(controls::BoundKey(Action::SteerRight), name)) SetKey(Key::BoundRight, down);
  else if (controls::SameKeyName(controls::BoundKey(Action::Back), name)) SetKey(Key::BoundBack, down);
  else if (controls::SameKeyName(controls::BoundKey(Action::Pause), name)) in.pauseDown = in.pauseDown || down;
  else return false;
  return true;
}

bool pauseKeyDown() { return state().pauseDown; }

std::optional<Key> KeyNamed(std::string_view name) {
  constexpr std::pair<std::string_view, Key> kNames[] = {
      {"left", Key::Left}, {"right", Key::Right}, {"a", Key::A}, {"d", Key::D}, {"escape", Key::Escape}};
  for (const auto& [n, k] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

void SteerFromDesktop(steer::Sources sources, float sensitivity) {
  State& in = state();
  sources.left = in.keys[int(Key::Left)] || in.keys[int(Key::A)] || in.keys[int(Key::BoundLeft)] || in.touchLeft;
  sources.right = in.keys[int(Key::Right)] || in.keys[int(Key::D)] || in.keys[int(Key::BoundRight)] || in.touchRight;
  const float target = steer::Target(sources) * sensitivity * controls::Sensitivity();
  // At rest the reading is left untouched, so a value set elsewhere survives.
  if (target == 0 && in.standIn.atRest()) return;
  const float x = in.standIn.Next(target);
  // Keeps the vector at length 1: x = 0.6 gives y = -0.8. The max stops a negative root when x
  // goes beyond 1.
  in.acceleration = {x, -std::sqrt(std::max(0.f, 1 - x * x)), 0};
  // The target already includes the sensitivity; leaving the flag set would apply it twice.
  in.sensorTilt = false;
}

Vector3 mousePosition() {
  const Vector2 p = state().pointer;
  // Flips the y axis: on a screen 1080 high, a pointer 100 from the top reads as 980.
  return {p.x, float(Screen::height()) - p.y, 0};
}
}  // namespace Input
