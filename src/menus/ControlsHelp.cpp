/*
 * Works out which input steers and words the help for it. CurrentInput gives the player's explicit
 * choice or, without one, what the machine reports. ControlsHelpText turns that answer into a
 * sentence, quoting the key bindings as they are at the moment of the call.
 */
#include "menus/ControlsHelp.h"

#include "platform/Controls.h"
#include "platform/Input.h"

// Gamepad can only come from the detection below the switch, since no case returns it.
InputInUse CurrentInput() {
  switch (controls::SteerChoice()) {
    case controls::Steer::Tilt: return InputInUse::Tilt;
    case controls::Steer::Keys: return InputInUse::Keys;
    case controls::Steer::Touch: return InputInUse::Touch;
    case controls::Steer::Mouse: return InputInUse::Mouse;
    default: break;
  }
  // A tilt sensor wins over a connected gamepad, and keys are the answer when neither is present.
  const Input::State& in = Input::state();
  if (in.tiltSensor) return InputInUse::Tilt;
  return in.gamepad ? InputInUse::Gamepad : InputInUse::Keys;
}

std::string ControlsHelpText(InputInUse input) {
  using controls::Action;
  using controls::KeysFor;
  const std::string back = "Back: " + KeysFor(Action::Back) + ".";
  // The leading space joins this sentence to the one before it. With no key bound to pause the
  // string is empty, so the help ends after the back key instead of naming nothing.
  const std::string pause = controls::BoundKey(Action::Pause).empty() ? "" : " Pause: " + KeysFor(Action::Pause) + ".";
  switch (input) {
    case InputInUse::Tilt:
      return "Tilt the phone left or right to steer. Playing lying down? Calibrate in Controls.";
    case InputInUse::Touch:
      return "Hold the left or right button at the bottom of the screen to steer.";
    case InputInUse::Mouse:
      return "Move the mouse left or right over the window to steer. " + back + pause;
    case InputInUse::Gamepad:
      return "Steer with the gamepad's left stick; its Back button pauses and goes back.";
    case InputInUse::Keys:
      // Keys leaves the switch for the return below, which also gives the function a result for a
      // value outside the enum.
      break;
  }
  return "Steer with " + KeysFor(Action::SteerLeft) + " and " + KeysFor(Action::SteerRight) + ". " + back + pause;
}
