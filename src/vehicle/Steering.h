#pragma once
/// The tilt-to-lateral-position maths shared by the player's controllers (kept apart so it can be pinned
/// down without a scene).
#include "platform/Math.h"

namespace steering {

/// This frame's raw tilt step: the sideways share of the normalised reading × gain × frame time. A reading
/// that is not finite, or a step that overflows, counts as no tilt.
inline float TiltStep(Vector3 acceleration, int tiltResponse, float dt) {
  if (!std::isfinite(acceleration.x) || !std::isfinite(acceleration.y) || !std::isfinite(acceleration.z)) return 0;
  // Scale down first so that a huge finite reading cannot overflow the length.
  const float m = std::max({std::fabs(acceleration.x), std::fabs(acceleration.y), std::fabs(acceleration.z)});
  if (m == 0) return 0;
  const float a = math::Normalized(acceleration / m).x;
  const float step = a * float(tiltResponse) * dt;
  return std::isfinite(step) ? step : 0.f;
}

/// Smooths the step toward a changed value; true when it held steady within 0.001 (the last smoothed
/// step then stays in force).
inline bool Smooth(float step, float tiltLastX, float& smoothedTilt) {
  if (std::fabs(tiltLastX - step) > 0.001f) {
    smoothedTilt = math::Lerp(smoothedTilt, step, 0.9f);
    return false;
  }
  return true;
}

/// The desktop stand-in's step, eased already, steers as it is (so the car rests when it returns to 0);
/// true when it held steady within 0.001, as for Smooth.
inline bool Follow(float step, float tiltLastX, float& smoothedTilt) {
  smoothedTilt = step;
  return std::fabs(tiltLastX - step) <= 0.001f;
}

/// Driven: the look target is held inside the limits and the vehicle closes 30 % of the gap.
inline float DrivenX(float x, float& lookX, float left, float right) {
  lookX = math::Clamp(lookX, left, right);
  return math::Lerp(x, lookX, 0.3f);
}

/// Coasting after a won level: creep toward the centre line, the look target three times as fast.
inline float CoastX(float x, float& lookX) {
  if (x > 0) {
    lookX -= 0.03f;
    return x - 0.01f;
  }
  lookX += 0.03f;
  return x + 0.01f;
}

}  // namespace steering
