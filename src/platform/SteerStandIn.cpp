#include "platform/SteerStandIn.h"

#include <algorithm>
#include <cmath>

namespace steer {
namespace {
// The controller's smoothing factor: a changed step moves the smoothed step 90 % of the way.
constexpr float kSmoothing = 0.9f;
// Smallest reading change the controller surely sees as a change: its threshold of 0.001 per step is a
// reading change of 0.012 at 60 frames per second and a gain of 5; this leaves room for faster frames.
constexpr float kSeen = 0.03f;
// Smallest move of the eased value, so that the approach ends in a few frames rather than creeping.
constexpr float kMinMove = 0.06f;
// Easing per frame toward a pushed input and back toward centre (a released key springs back faster).
constexpr float kPushRate = 0.2f, kReturnRate = 0.35f;

constexpr float kStickDeadZone = 0.15f, kMouseDeadZone = 0.06f;

float OutsideDeadZone(float v, float dead) {
  if (std::fabs(v) <= dead) return 0;
  return std::clamp((v - std::copysign(dead, v)) / (1 - dead), -1.f, 1.f);
}
}  // namespace

float Target(const Sources& s) {
  const float stick = OutsideDeadZone(std::isfinite(s.stick) ? s.stick : 0.f, kStickDeadZone);
  if (stick != 0) return stick;
  const float keys = float(s.right) - float(s.left);
  if (keys != 0 || !s.mouse || !std::isfinite(s.pointerX)) return keys;
  // The mouse across the middle two thirds of the window covers the whole tilt.
  return std::clamp(OutsideDeadZone(s.pointerX * 2 - 1, kMouseDeadZone) * 1.5f, -1.f, 1.f);
}

float Easing::Next(float target) {
  target = std::isfinite(target) ? std::clamp(target, -1.f, 1.f) : 0.f;
  const float gap = target - smoothed_;
  float move = 0;
  if (target == 0 && gap != 0 && std::fabs(gap) < kMinMove / 2) {
    // Too close to land in one step the controller would see: step away first, land next frame.
    move = -std::copysign(kMinMove / 2, gap);
  } else if (std::fabs(gap) >= kMinMove / 2) {
    const float rate = std::fabs(target) < std::fabs(smoothed_) ? kReturnRate : kPushRate;
    move = std::copysign(std::max(std::fabs(gap) * rate, kMinMove), gap);
    if (std::fabs(gap) - std::fabs(move) < kMinMove / 2) move = gap;  // land rather than leave a sliver
  }
  // The reading that makes the controller's smoothing land on smoothed_ + move must stay within ±1.
  const float room = kSmoothing * (std::copysign(1.f, move) - smoothed_);
  if (std::fabs(move) > std::fabs(room)) move = room;
  // A reading change the controller might take for no change would leave its smoothing behind: hold one
  // frame instead (the reading then equals the smoothed value, which holds whatever the controller decides).
  const float readingChange = (move - lastMove_ * (1 - kSmoothing)) / kSmoothing;
  if (move != 0 && std::fabs(readingChange) < kSeen) move = 0;
  reading_ = smoothed_ + move / kSmoothing;
  smoothed_ += move;
  lastMove_ = move;
  return reading_;
}

}  // namespace steer
