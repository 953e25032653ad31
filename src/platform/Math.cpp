/*
 * Converts between Euler angles, direction vectors and quaternions through glm. Angles are degrees
 * outside and radians inside, and EulerAngles undoes the rotation order that Euler builds.
 */
#include "platform/Math.h"

namespace math {

Quaternion Euler(Vector3 d) {
  const Quaternion qx = glm::angleAxis(d.x * kDegToRad, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(d.y * kDegToRad, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(d.z * kDegToRad, Vector3(0, 0, 1));
  return qy * qx * qz;  // z first, then x, then y
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  // A tiny negative such as -0.00001 rounds to 360 after the addition, so values this close fold
  // to 0.
  if (r >= 360.f - 1e-4f) r = 0;
  return r;
}

Vector3 EulerAngles(Quaternion q) {
  // R = Ry * Rx * Rz; the matrix element m[2][1] (row 1, column 2) is −sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sx = -math::Clamp(m[2][1], -1.f, 1.f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    // With x near 90 or -90 degrees only a combination of y and z is fixed, so y carries all of
    // it.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = Normalized(forward);
  if (glm::length(f) < 0.5f) return Quaternion(1, 0, 0, 0);
  Vector3 r = glm::cross(up, f);
  // An up parallel to forward gives no right vector; a world axis well away from forward replaces
  // it, so the normalize below has a length to divide by.
  if (glm::length(r) < 1e-5f) r = glm::cross(std::fabs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quaternion AngleAxis(float degrees, Vector3 axis) { return glm::angleAxis(degrees * kDegToRad, Normalized(axis)); }

}  // namespace math
