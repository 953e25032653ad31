#include "platform/SteerStandIn.h"

#include <algorithm>
#include <cmath>

namespace steer {
namespace {
// Easing per 1/60 s toward a pushed input and back toward centre (a released key springs back faster).
constexpr float kPushRate = 0.2f, kReturnRate = 0.35f;
// Smallest move per 1/60 s, so that the approach ends in a few frames rather than creeping.
constexpr float kMinMove = 0.06f;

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

float Easing::Next(float target, float dt) {
  target = std::isfinite(target) ? std::clamp(target, -1.f, 1.f) : 0.f;
  const float frames = std::isfinite(dt) ? std::clamp(dt * 60.f, 0.f, 6.f) : 1.f;
  const float gap = target - reading_;
  const float rate = std::fabs(target) < std::fabs(reading_) ? kReturnRate : kPushRate;
  const float move = std::max(std::fabs(gap) * (1 - std::pow(1 - rate, frames)), kMinMove * frames);
  reading_ = std::fabs(gap) <= move ? target : reading_ + std::copysign(move, gap);
  return reading_;
}

}  // namespace steer
