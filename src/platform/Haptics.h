#pragma once
/// Short rumbles for the moments a player should feel (a crash, a bust, a life token): a gamepad's rumble
/// motors, or a phone's vibration where the device offers one. The player's "Rumble" setting turns them off.
#include <functional>

namespace Haptics {
/// Asks for a rumble of `strength` (0 … 1) lasting `milliseconds`; nothing when rumble is turned off.
void Rumble(float strength, int milliseconds);
/// What plays a rumble on the device (the window backend installs one; without one a request only counts).
void SetDevice(std::function<void(float strength, int milliseconds)> device);
/// Rumbles asked for since start-up with rumble on (tests count them).
int requestCount();
}  // namespace Haptics
