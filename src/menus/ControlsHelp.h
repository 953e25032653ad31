#pragma once
/// What the help screen says: the controls of the input that steers on this machine.
#include <string>

/// The input the player steers with: the chosen one, or for the original choice what this machine has (a
/// tilt sensor, else a gamepad, else the keys).
enum class InputInUse { Tilt, Keys, Touch, Mouse, Gamepad };
InputInUse CurrentInput();

/// The help text for an input, with the keys the player bound.
std::string ControlsHelpText(InputInUse input);
