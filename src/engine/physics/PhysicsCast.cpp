#include <algorithm>

#include "engine/physics/PhysicsShared.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

using namespace physics;

namespace {

constexpr float kMaxRayLength = 1e5f;

/// Entry distance of a ray (unit direction) into a box centred at the origin, with the face normal; false when it
/// misses, or starts inside (a collider that contains the origin is not hit).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
  float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-9f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      axis = i;
    }
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter < 0) return false;
  t = enter;
  n.setValue(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1.f : 1.f;
  return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
  const float c = o.length2() - r * r;
  if (c <= 0) return false;  // starts inside
  const float b = o.dot(d);
  const float disc = b * b - c;
  if (b > 0 || disc < 0) return false;
  t = -b - std::sqrt(disc);
  n = (o + d * t) / r;
  return true;
}

}  // namespace

/// Tests the shapes of every object whose bounds the ray crosses and keeps the nearest hit.
struct RayCallback : btBroadphaseRayCallback {
  RayCallback(PhysicsWorld& w, const btVector3& from, const btVector3& dir, float length)
      : world(w), origin(from), direction(dir), best(length) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsWorld::Part& p = world.parts_[o->getUserIndex()];
    if (p.kind == PhysicsWorld::Kind::Trigger || !p.inWorld) return true;
    for (size_t k = 0; k < p.desc.size(); ++k) {
      const PhysicsWorld::ShapeDesc& d = p.desc[k];
      btTransform at = o->getWorldTransform();
      if (p.desc.size() > 1) at = at * btTransform(Bt(d.rotation), Bt(d.offset));
      const btTransform inv = at.inverse();
      const btVector3 lo = inv * origin, ld = inv.getBasis() * direction;
      float t;
      btVector3 n;
      const bool hitShape = d.shape == Collider::Shape::Sphere ? RaySphere(lo, ld, d.halfExtents.x, t, n)
                                                               : RayBox(lo, ld, Bt(d.halfExtents), t, n);
      if (!hitShape || t > best) continue;
      // Whatever was switched off or destroyed since the last step no longer stops rays.
      Collider* c = Live<Collider>(d.collider);
      if (!c || !c->enabled || !c->gameObject().alive() || !c->gameObject().activeInHierarchy()) continue;
      best = t;
      collider = c;
      normal = at.getBasis() * n;
    }
    return true;
  }
  PhysicsWorld& world;
  btVector3 origin, direction;
  float best;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};
};

bool PhysicsWorld::Cast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit) {
  const Vector3 dir = math::Normalized(direction);
  if (dir == Vector3(0)) return false;
  // Poses set since the last step count; what was switched on since then joins at the next step (what was
  // switched off or destroyed is skipped by the callback).
  if (scene_ != &Scenes::Active()) SyncStructure(Scenes::Active());
  SyncPoses(false);
  const float length = std::min(maxDistance, kMaxRayLength);
  RayCallback cb(*this, Bt(origin), Bt(dir), length);
  broadphase_->rayTest(Bt(origin), Bt(origin + dir * length), cb);
  if (!cb.collider) return false;
  if (hit) {
    hit->distance = cb.best;
    hit->point = origin + dir * cb.best;
    hit->normal = math::Normalized(Gl(cb.normal));
    hit->collider = cb.collider;
    hit->gameObject = &cb.collider->gameObject();
  }
  return true;
}
