#pragma once
/// The tilt stand-in of a machine without a tilt sensor: the keys, a gamepad stick or the mouse steer through
/// the same sideways reading a phone's accelerometer gives, eased as a wrist would tilt.
///
/// The player's controller smooths its per-frame tilt step toward a changed step and keeps the last smoothed
/// step in force while the step holds within its threshold (a phone held still keeps drifting). So the
/// stand-in never lets the reading creep: every frame it either holds the reading exactly, or moves it by
/// a step well above that threshold, and it picks each step so that the controller's smoothing lands on the
/// eased value. When the input returns to centre the smoothed step reaches exactly 0 and the car rests.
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

/// Eases the sideways reading toward a target, as described above.
class Easing {
public:
  /// This frame's reading, −1 … 1, on the way to `target`.
  float Next(float target);
  /// The reading rests at 0 and the controller's smoothing with it.
  bool atRest() const { return smoothed_ == 0 && reading_ == 0; }
  float reading() const { return reading_; }

private:
  float smoothed_ = 0;  // what the controller's smoothed step is, in reading units
  float reading_ = 0;
  float lastMove_ = 0;  // last frame's change of `smoothed_`
};

}  // namespace steer
