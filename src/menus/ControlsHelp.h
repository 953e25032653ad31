#pragma once
/// What the help screen says about steering with each input.
#include "platform/Controls.h"

inline const char* ControlsHelpText(controls::Steer s) {
  switch (s) {
    case controls::Steer::Tilt:
      return "Tilt the phone left or right to steer. Calibrate in Controls to play lying down or on the move.";
    case controls::Steer::Keys:
      return "Steer with Left/Right or A/D, or a gamepad's left stick. Escape pauses and goes back.";
    case controls::Steer::Touch:
      return "Hold the left or right button at the bottom corners of the screen to steer.";
    case controls::Steer::Mouse:
      return "Move the mouse left or right over the window to steer. Escape pauses and goes back.";
    default:
      return "Tilt the phone to steer. On a computer: Left/Right or A/D, or a gamepad's left stick. "
             "Collect coins, dodge traffic, road blocks and spikes.";
  }
}
