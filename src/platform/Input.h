#pragma once
/// What the player did this frame. One tilt reading stands for every steering source (accelerometer, keys,
/// mouse, gamepad, autopilot, script); the backends and the console write this state at the start of a frame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/SteerStandIn.h"

namespace Input {

/// The desktop keys the game maps: steering and the back key; the Bound ones are the keys the player bound
/// to steering and back on the controls screen.
enum class Key { Left, Right, A, D, Escape, BoundLeft, BoundRight, BoundBack, Count };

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
  bool gamepad = false;            ///< a gamepad is connected
  std::vector<PointerEvent> events;  ///< pointer presses and releases of this frame, in order
  bool keys[int(Key::Count)] = {};   ///< desktop keys held
  steer::Easing standIn;             ///< the tilt stand-in of the desktop inputs
  /// The reading came from a tilt sensor (or the console's `tilt`, which stands for one): the player's
  /// calibration and sensitivity apply to it. The stand-in's readings carry the sensitivity already.
  bool sensorTilt = false;
  bool touchLeft = false, touchRight = false;  ///< the on-screen steering buttons held
  bool textWanted = false;  ///< a text field has the focus (the window opens the on-screen keyboard)
  std::string typed;        ///< text typed this frame (UTF-8)
  int erased = 0;           ///< backspaces this frame
  bool pauseDown = false;   ///< the player's pause key went down this frame
  bool capturingKey = false;  ///< the controls screen waits for a key to bind
  std::string capturedKey;    ///< the name of the key pressed while capturing
};
State& state();

/// A desktop key goes down or up (the window's key events and the console's `key` alike). Escape going
/// down is the back key.
void SetKey(Key key, bool down);
/// A key as the window names it ("J", "Space", "Left" …) goes down or up: taken for the controls screen
/// while it captures one (Escape gives up the capture), else the action the player bound it to (steer left
/// or right, pause, back). False when the key is neither, or a text field has the focus: the window then
/// maps it as always.
bool SetNamedKey(std::string_view name, bool down);
/// "left", "right", "a", "d", "escape".
std::optional<Key> KeyNamed(std::string_view name);
/// Once a frame on a machine without a tilt sensor, with the stick and mouse of this frame (the keys come
/// from SetKey): the stand-in reading becomes the accelerometer reading while the desktop inputs steer or
/// settle, scaled by `sensitivity` and the player's own sensitivity; once they rest it leaves the reading to others (the console's tilt,
/// the autopilot).
void SteerFromDesktop(steer::Sources sources, float sensitivity = 1);

/// A tilt sensor's reading of this frame (the player's tuning applies to it).
void SetSensorReading(Vector3 reading);
/// The on-screen steering buttons held this frame; they steer through the stand-in as the keys do.
void SetTouchSteer(bool left, bool right);

/// The accelerometer reading as the player tuned it (calibrated neutral pose, sensitivity); a non-finite
/// reading from a faulty sensor reads as no tilt.
Vector3 acceleration();
/// The reading as it arrived, untuned (what calibration takes as the new neutral pose).
Vector3 rawAcceleration();
/// The escape/back key went down this frame.
bool backKeyDown();
/// The key the player bound to pause went down this frame.
bool pauseKeyDown();
/// The pointer in screen coordinates with the origin at the bottom-left corner (as cameras count).
Vector3 mousePosition();

}  // namespace Input
