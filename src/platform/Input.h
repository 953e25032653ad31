#pragma once
/// What the player did this frame. One tilt reading stands for every steering source (accelerometer, keys,
/// mouse, gamepad, autopilot, script); the backends and the console write this state at the start of a frame.
#include <vector>

#include "platform/Math.h"

namespace Input {

struct PointerEvent {
  enum Type { Down, Up } type;
  Vector2 position;  ///< screen pixels, origin at the top-left corner
};

struct State {
  Vector3 acceleration{0, -1, 0};  ///< device acceleration in units of g; (0, −1, 0) is the phone held upright
  bool backDown = false;           ///< the back key went down this frame
  Vector2 pointer{0, 0};           ///< last pointer position, screen pixels from the top-left corner
  bool pointerHeld = false;
  bool tiltSensor = false;         ///< a real accelerometer steers (a phone); keys, mouse or gamepad otherwise
  std::vector<PointerEvent> events;  ///< pointer presses and releases of this frame, in order
};
State& state();

/// The accelerometer reading; a non-finite reading from a faulty sensor reads as no tilt.
Vector3 acceleration();
/// The escape/back key went down this frame.
bool backKeyDown();
/// The pointer in screen coordinates with the origin at the bottom-left corner (as cameras count).
Vector3 mousePosition();

}  // namespace Input
