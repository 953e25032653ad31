#pragma once
/// The tilt stand-in of a machine without a tilt sensor: the keys, a gamepad stick or the mouse steer through
/// the same sideways reading a phone's accelerometer gives, eased as a wrist would tilt.
///
/// The player's controller takes the stand-in's reading as it is (a phone's reading goes through its own
/// smoothing, which keeps the last step in force while the reading holds still: a phone held still keeps
/// drifting). So the stand-in eases the reading itself, at the same pace whatever the frame rate, and lands
/// exactly on 0 when the input returns to centre: the car then rests, also after a pause or a new scene.
namespace steer {

/// What the desktop inputs say this frame.
struct Sources {
  bool left = false, right = false;  ///< Left/A, Right/D held
  float stick = 0;                   ///< the gamepad's left stick across, −1 … 1 (0 with no pad)
  bool mouse = false;                ///< the mouse steers ("input.steer" is "mouse")
  float pointerX = 0.5f;             ///< the pointer across the window, 0 (left edge) … 1 (right edge)
};

/// The sideways tilt the inputs ask for, −1 … 1: the stick when it is pushed, else the keys, else the mouse.
/// The stick and the mouse have a dead zone around centre, so a centred input asks for exactly 0.
float Target(const Sources& s);

/// Eases the sideways reading toward a target.
class Easing {
public:
  /// This frame's reading, −1 … 1, on the way to `target`, `dt` seconds after the last one.
  float Next(float target, float dt);
  bool atRest() const { return reading_ == 0; }
  float reading() const { return reading_; }

private:
  float reading_ = 0;
};

}  // namespace steer
