#pragma once
/// Conversions and look-ups shared by the parts of the physics world.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"

namespace physics {

inline btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion Gl(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(Bt(q), Bt(p)); }
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

/// A Bullet transform kept where Bullet's headers are not seen (basis rows, then origin), and back.
inline std::array<float, 12> Keep(const btTransform& t) {
  const btMatrix3x3& b = t.getBasis();
  const btVector3& o = t.getOrigin();
  return {b[0][0], b[0][1], b[0][2], b[1][0], b[1][1], b[1][2], b[2][0], b[2][1], b[2][2], o.x(), o.y(), o.z()};
}
inline btTransform Kept(const std::array<float, 12>& k) {
  return btTransform(btMatrix3x3(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]), btVector3(k[9], k[10], k[11]));
}

/// The mass a body is simulated with.
inline float BodyMass(const Rigidbody& rb) { return std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.f; }

template <class T>
T* Live(Handle h) {
  return static_cast<T*>(Object::Resolve(h));
}

}  // namespace physics
