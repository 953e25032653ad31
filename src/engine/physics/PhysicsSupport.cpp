// Bodies resting on flat ground. A car on the road, its turning frozen, is held up by four contact points
// that the solver works out again every step only to cancel its weight; most of a road's physics went into
// that. Once such a body touches an unturned static box or plane and has come to rest on its top, the ground
// carries it instead: its weight and that contact go, and the ground's friction slows its sliding as the
// contact would. The same holds for a body that cannot move up or down at all (the player's vehicle): its
// contact with the road could only ever press against a frozen axis. The moment it is pushed up or down,
// leaves the ground's top or its settings change, it falls and touches the ground again as any body does.
// For reports the carried pair still touches: nothing is heard when carrying begins or ends.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsShared.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics;

namespace {

constexpr float kRestGap = 0.02f;     // how far the body's underside may lie from the ground's top, either way
constexpr float kRestSpeed = 0.05f;   // vertical speed below which a body on the ground has come to rest
constexpr float kFriction = 0.6f;     // every collider's friction (PhysicsWorld::Build)

struct Box {
  btVector3 lo, hi;
};

Box Bounds(const btRigidBody& body) {
  Box b;
  body.getCollisionShape()->getAabb(body.getWorldTransform(), b.lo, b.hi);
  return b;
}

/// The body's underside lies on the ground's top, wholly within it.
bool RestsOn(const Box& body, const Box& ground) {
  return std::fabs(body.lo.y() - ground.hi.y()) <= kRestGap && body.lo.x() >= ground.lo.x() &&
         body.hi.x() <= ground.hi.x() && body.lo.z() >= ground.lo.z() && body.hi.z() <= ground.hi.z();
}

bool Upright(const Vector3& g) { return g.x == 0 && g.z == 0 && g.y < 0; }

}  // namespace

bool PhysicsWorld::Carries(const Part& a, const Part& b) const {
  const auto carries = [this](const Part& body, const Part& ground) {
    return body.ground >= 0 && body.groundId == ground.id && &parts_[body.ground] == &ground;
  };
  return carries(a, b) || carries(b, a);
}

uint64_t PhysicsWorld::PairKey(const Part& a, const Part& b) {
  return uint64_t(std::min(a.id, b.id)) << 32 | std::max(a.id, b.id);
}

bool PhysicsWorld::Touching(const Part& a, const Part& b) const {
  return std::binary_search(previous_.begin(), previous_.end(), PairKey(a, b));
}

void PhysicsWorld::KeepCarriedTouching() {
  for (int slot : dynamic_) {
    const Part& p = parts_[slot];
    if (p.ground >= 0) touching_.push_back({PairKey(p, parts_[p.ground]), -1});
  }
}

int PhysicsWorld::carriedCount() const {
  int n = 0;
  for (int slot : dynamic_) n += parts_[slot].ground >= 0;
  return n;
}

void PhysicsWorld::Unsupport(Part& p) {
  p.ground = -1;
  p.groundId = 0;
  p.body->setGravity(p.useGravity && !p.kinematic ? Bt(Physics::gravity()) : btVector3(0, 0, 0));
}

void PhysicsWorld::Support() {
  using namespace RigidbodyConstraints;
  const Vector3 gravity = Physics::gravity();
  const bool upright = Upright(gravity);
  const float slowing = kFriction * kFriction * -gravity.y * dt_;
  for (int slot : dynamic_) {
    Part& p = parts_[slot];
    btRigidBody& body = *p.body;
    if (p.ground >= 0) {
      const Part& g = parts_[p.ground];
      btVector3 v = body.getLinearVelocity();
      // Nudged up or down by another body, moved off the ground or the ground gone: it falls again.
      if (!upright || !g.id || g.id != p.groundId || !g.inWorld || v.y() != 0 ||
          !RestsOn(Bounds(body), Bounds(*g.body))) {
        Unsupport(p);
        continue;
      }
      // Friction presses with the body's weight: one that cannot fall has none on the ground.
      const btScalar speed = std::hypot(v.x(), v.z());
      if (speed > 0 && p.useGravity && !(p.constraints & FreezePositionY)) {
        const btScalar left = speed > slowing ? (speed - slowing) / speed : 0;
        body.setLinearVelocity(btVector3(v.x() * left, 0, v.z() * left));
      }
      continue;
    }
    const bool level = p.constraints & FreezePositionY;  // nothing could push it up or down
    if (!upright || (p.constraints & FreezeRotation) != FreezeRotation || !(p.useGravity || level)) continue;
    const btVector3 v = body.getLinearVelocity();
    if (std::fabs(v.y()) > kRestSpeed) continue;
    const Box bounds = Bounds(body);
    for (int gslot : grounds_) {
      Part& g = parts_[gslot];
      if (!g.id || !g.inWorld || !Touching(p, g) || !RestsOn(bounds, Bounds(*g.body))) continue;
      p.ground = gslot;
      p.groundId = g.id;
      body.setGravity(btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(v.x(), 0, v.z()));
      // The contact it had with the ground is done with: nothing may push it from there any more.
      btDispatcher& dispatcher = *world_->getDispatcher();
      for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if ((m->getBody0() == &body && m->getBody1() == g.body.get()) ||
            (m->getBody1() == &body && m->getBody0() == g.body.get()))
          m->clearManifold();
      }
      break;
    }
  }
}
