#include <algorithm>

#include "engine/physics/PhysicsShared.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

using namespace physics;

namespace {

constexpr float kPlaneHalfThickness = 0.05f;  // planes are solid this far below their face, times two
constexpr float kMinHalfExtent = 5e-4f;       // a zero-scaled collider still needs a valid shape
constexpr float kTeleportDistance = 2.f;      // a kinematic jump longer than this per step carries no velocity

bool Near(Vector3 a, Vector3 b, float tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

const TypeInfo* RigidbodyType() {
  static const TypeInfo* t = nullptr;
  if (!t) t = TypeOf<Rigidbody>();
  return t;
}

bool IsRigidbody(const Component& c) {
  return c.type() ? c.type()->IsA(RigidbodyType()) : dynamic_cast<const Rigidbody*>(&c) != nullptr;
}

/// The Rigidbody a collider belongs to: the nearest one on its object or a parent.
Rigidbody* OwnerOf(const Collider& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject().components())
      if (comp->alive() && IsRigidbody(*comp)) return static_cast<Rigidbody*>(comp.get());
  }
  return nullptr;
}

bool Hears(const GameObject& go, uint32_t hook) {
  for (const auto& c : go.components())
    if (c->alive() && c->type() && (c->type()->hooks & hook)) return true;
  return false;
}

bool TakesPart(const Component& c, const Scene& scene) {
  const GameObject& go = c.gameObject();
  return c.alive() && go.alive() && go.scene() == &scene && go.activeInHierarchy();
}

/// The collider's own settings that shape it (`shape` is the collider's own, known without asking it).
Vector4 RawOf(const Collider& c, Collider::Shape shape) {
  switch (shape) {
    case Collider::Shape::Box: return Vector4(static_cast<const BoxCollider&>(c).size, 0);
    case Collider::Shape::Sphere: return Vector4(static_cast<const SphereCollider&>(c).radius, 0, 0, 1);
    case Collider::Shape::Plane: return Vector4(static_cast<const PlaneCollider&>(c).size, 0, 2);
  }
  return Vector4(0);
}

PhysicsWorld::ShapeDesc::Placement PlacementOf(const Collider& c, const GameObject& follow) {
  PhysicsWorld::ShapeDesc::Placement at;
  const Transform& t = c.transform();
  at.scale = t.lossyScale();
  if (&c.gameObject() == &follow) return at;
  if (t.parent() == &follow.transform()) {
    at.followScale = follow.transform().lossyScale();
    at.localPosition = t.localPosition();
    at.localRotation = t.localRotation();
  } else {
    at.version = t.version();
  }
  return at;
}

/// The collider sits where it did in the frame of `follow` when `d` was made.
bool Placed(const PhysicsWorld::ShapeDesc& d, const Collider& c, const GameObject& follow) {
  // Most colliders sit on the object they follow: only their scale counts.
  if (&c.gameObject() == &follow) return c.transform().lossyScale() == d.placement.scale;
  return d.placement == PlacementOf(c, follow);
}

/// The collider, its settings and its place are as they were when `d` was made from them.
bool Current(const PhysicsWorld::ShapeDesc& d, const Collider& c, const GameObject& follow) {
  return d.collider == c.handle() && d.follow == follow.handle() && d.rawCenter == c.center &&
         d.raw == RawOf(c, d.shape) && Placed(d, c, follow);
}

/// A collider's shape in the frame of `follow` (its world pose, without scale).
PhysicsWorld::ShapeDesc Describe(const Collider& c, const GameObject& follow) {
  PhysicsWorld::ShapeDesc d;
  d.collider = c.handle();
  d.source = &c;
  d.shape = c.shape();
  d.follow = follow.handle();
  d.placement = PlacementOf(c, follow);
  d.raw = RawOf(c, d.shape);
  d.rawCenter = c.center;
  const Transform& t = c.transform();
  Vector3 s = glm::abs(t.lossyScale());
  if (!Finite(s)) s = Vector3(1);
  switch (d.shape) {
    case Collider::Shape::Box:
      d.halfExtents = glm::abs(static_cast<const BoxCollider&>(c).size) * 0.5f * s;
      break;
    case Collider::Shape::Sphere: {
      const float r = std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
      d.halfExtents = Vector3(r);
      break;
    }
    case Collider::Shape::Plane: {
      const Vector2 size = glm::abs(static_cast<const PlaneCollider&>(c).size);
      d.halfExtents = Vector3(size.x * 0.5f * s.x, kPlaneHalfThickness, size.y * 0.5f * s.z);
      break;
    }
  }
  if (!Finite(d.halfExtents)) d.halfExtents = Vector3(kMinHalfExtent);
  d.halfExtents = glm::max(d.halfExtents, Vector3(kMinHalfExtent));
  Vector3 center = Finite(c.center) ? c.center : Vector3(0);
  if (&c.gameObject() == &follow) {
    d.offset = center * s;
    d.rotation = Quaternion(1, 0, 0, 0);
  } else {
    const Transform& f = follow.transform();
    const Quaternion inv = glm::inverse(f.rotation());
    d.offset = inv * (t.TransformPoint(center) - f.position());
    d.rotation = glm::normalize(inv * t.rotation());
    if (!Finite(d.offset) || !Finite(d.rotation)) {
      d.offset = Vector3(0);
      d.rotation = Quaternion(1, 0, 0, 0);
    }
  }
  if (d.shape == Collider::Shape::Plane) d.offset += d.rotation * Vector3(0, -kPlaneHalfThickness, 0);
  return d;
}

}  // namespace

bool PhysicsWorld::ShapeDesc::Same(const ShapeDesc& o) const {
  return collider == o.collider && shape == o.shape && Near(halfExtents, o.halfExtents, 1e-4f) &&
         Near(offset, o.offset, 1e-4f) && std::fabs(glm::dot(rotation, o.rotation)) > 1 - 1e-6f;
}

void PhysicsWorld::Describe(Part& p, const Collider& c, const GameObject& follow) {
  // Unchanged settings and an untouched transform give the same shape as last time: the common case copies
  // nothing. The first that differs starts a fresh list in `pending`.
  const size_t k = p.found++;
  if (k < p.desc.size()) {
    const ShapeDesc& d = p.desc[k];
    if (Current(d, c, follow)) {
      if (p.changed) p.pending.push_back(d);
      return;
    }
  }
  if (!p.changed) {
    p.changed = true;
    p.pending.assign(p.desc.begin(), p.desc.begin() + std::min(k, p.desc.size()));
  }
  p.pending.push_back(::Describe(c, follow));
}

void PhysicsWorld::SyncStructure(Scene& scene) {
  if (scene_ != &scene) {
    for (size_t i = 0; i < parts_.size(); ++i)
      if (parts_[i].id) Free(int(i));
    served_.clear();
    previous_.clear();
    scene_ = &scene;
  }
  ++mark_;
  for (Rigidbody* rb : Physics::AllRigidbodies()) {
    if (!TakesPart(*rb, scene)) continue;
    Part& p = parts_[Ensure(rb->bodySlot_, Kind::Body, rb->handle())];
    p.mark = mark_;
    p.follow = rb->gameObject().handle();
    p.hearsTriggers = Hears(rb->gameObject(), kHookTrigger);
    p.hearsCollisions = Hears(rb->gameObject(), kHookCollision);
    p.rigidbody = rb->handle();
    p.found = 0;
    p.changed = false;
  }
  for (Collider* c : Physics::AllColliders()) {
    if (!c->enabled || !TakesPart(*c, scene)) continue;
    Rigidbody* rb = OwnerOf(*c);
    if (rb && !(rb->bodySlot_ >= 0 && rb->bodySlot_ < int(parts_.size()) && parts_[rb->bodySlot_].id &&
                parts_[rb->bodySlot_].key == rb->handle() && parts_[rb->bodySlot_].mark == mark_))
      rb = nullptr;  // not in play (another scene's): the collider stands alone
    if (!c->isTrigger && rb) {
      // Part of its body's compound; a static body it had before goes.
      if (c->bodySlot_ >= 0 && c->bodySlot_ < int(parts_.size()) && parts_[c->bodySlot_].id &&
          parts_[c->bodySlot_].key == c->handle())
        Free(c->bodySlot_);
      c->bodySlot_ = -1;
      Part& body = parts_[rb->bodySlot_];
      Describe(body, *c, rb->gameObject());
      continue;
    }
    Part& p = parts_[Ensure(c->bodySlot_, c->isTrigger ? Kind::Trigger : Kind::Static, c->handle())];
    if (p.mark != mark_ && p.rigidbody != (rb ? rb->handle() : Handle{})) {
      // A trigger that gains or loses its Rigidbody pairs differently: start it afresh.
      Remove(p);
      p.desc.clear();
    }
    p.mark = mark_;
    GameObject& follow = rb ? rb->gameObject() : c->gameObject();
    if (p.follow != follow.handle()) p.seenVersion = ~0u;
    p.follow = follow.handle();
    p.hearsTriggers = Hears(follow, kHookTrigger);
    p.rigidbody = rb ? rb->handle() : Handle{};
    p.found = 0;
    p.changed = false;
    Describe(p, *c, follow);
  }
  for (size_t i = 0; i < parts_.size(); ++i) {
    Part& p = parts_[i];
    if (!p.id) continue;
    if (p.mark != mark_) {
      const Component* key = Live<Component>(p.key);
      if (key && key->gameObject().alive() && key->gameObject().scene() == &scene) Remove(p);  // inactive: waits
      else Free(int(i));
      continue;
    }
    Settle(p);
    if (p.kind == Kind::Body) {
      p.rb = Live<Rigidbody>(p.key);
      ApplySettings(p, *p.rb, dt_);
    }
    if (!p.inWorld) {
      p.seenVersion = ~0u;
      Insert(p);
    }
    Refilter(p);
  }
  RebuildLists();
}

void PhysicsWorld::Settle(Part& p) {
  if (!p.changed && p.found != p.desc.size()) {  // colliders went away at the end of the list
    p.changed = true;
    p.pending.assign(p.desc.begin(), p.desc.begin() + std::min(p.found, p.desc.size()));
  }
  bool same = p.body && !p.changed;
  if (p.body && p.changed && p.desc.size() == p.pending.size()) {
    same = true;
    for (size_t k = 0; same && k < p.desc.size(); ++k) same = p.desc[k].Same(p.pending[k]);
  }
  if (!same) {
    std::swap(p.desc, p.pending);
    Build(p);
  } else if (p.changed) {
    // Within rounding of what the shapes were built from: keep those, remember what was looked at.
    for (size_t k = 0; k < p.desc.size(); ++k) {
      p.desc[k].placement = p.pending[k].placement;
      p.desc[k].follow = p.pending[k].follow;
      p.desc[k].raw = p.pending[k].raw;
      p.desc[k].rawCenter = p.pending[k].rawCenter;
    }
  }
}

void PhysicsWorld::RebuildLists() {
  // Forget what the transforms were told: entries are handed out afresh below.
  for (int s = 0; s < followersUsed_; ++s) {
    Follower& f = followers_[s];
    if (GameObject* go = Live<GameObject>(f.object))
      if (go->transform().physicsSlot == s) go->transform().physicsSlot = -1;
    f = Follower{};
  }
  followersUsed_ = 0;
  links_.clear();
  moved_.clear();
  watched_.clear();
  bodies_.clear();
  for (size_t i = 0; i < parts_.size(); ++i) {
    Part& p = parts_[i];
    if (!p.id || !p.inWorld) continue;
    if (p.kind == Kind::Body) bodies_.push_back(int(i));
    if (GameObject* go = Live<GameObject>(p.follow)) Watch(*go, int(i));
    for (const ShapeDesc& d : p.desc) {
      watched_.push_back({d.source, d.raw, d.rawCenter, d.shape, p.kind == Kind::Trigger});
      // A collider on a child moves in its body's frame when the child is moved on its own.
      if (d.source->gameObject().handle() != p.follow) Watch(d.source->gameObject(), int(i));
    }
  }
  std::sort(links_.begin(), links_.end());
  links_.erase(std::unique(links_.begin(), links_.end()), links_.end());
  for (int k = 0; k < int(links_.size()); ++k) {
    Follower& f = followers_[links_[k] >> 32];
    if (f.begin == f.end) f.begin = k;
    f.end = k + 1;
  }
  // Everything is looked at once now; from here on only what is written to.
  for (int s = 0; s < followersUsed_; ++s) {
    followers_[s].queued = true;
    moved_.push_back(s);
  }
  dynamic_.clear();
  for (int slot : bodies_)
    if (parts_[slot].Dynamic()) dynamic_.push_back(slot);
  grounds_.clear();
  for (size_t i = 0; i < parts_.size(); ++i) {
    const Part& p = parts_[i];
    if (p.id && p.inWorld && p.kind == Kind::Static && p.desc.size() == 1 && p.desc[0].shape != Collider::Shape::Sphere &&
        p.desc[0].rotation == Quaternion(1, 0, 0, 0) && ObjectPose(p).getRotation() == btQuaternion::getIdentity())
      grounds_.push_back(int(i));
  }
  structure_ = Physics::StructureCount();
}

void PhysicsWorld::Watch(GameObject& go, int slot) {
  Transform& t = go.transform();
  int s = t.physicsSlot;
  if (s < 0 || s >= followersUsed_ || followers_[s].object != go.handle()) {
    s = followersUsed_++;
    if (s == int(followers_.size())) followers_.emplace_back();
    followers_[s].object = go.handle();
    followers_[s].scale = t.lossyScale();
    t.physicsSlot = s;
  }
  links_.push_back(uint64_t(s) << 32 | uint32_t(slot));
}

void PhysicsWorld::PoseWritten(int slot) {
  if (slot < 0 || slot >= followersUsed_) return;
  Follower& f = followers_[slot];
  if (f.queued) return;
  f.queued = true;
  moved_.push_back(slot);
}

bool PhysicsWorld::SettingsHeld(const Part& p, const Rigidbody& rb) const {
  return rb.isKinematic == p.kinematic && BodyMass(rb) == p.mass && rb.useGravity == p.useGravity &&
         rb.drag == p.drag && rb.angularDrag == p.angularDrag && dt_ == p.dampingDt && rb.constraints == p.constraints;
}

bool PhysicsWorld::SyncSettings() {
  for (const Watched& w : watched_) {
    const Collider& c = *w.collider;
    // Switched off, turned into a trigger or back, or reshaped: the scene walk sorts it out.
    if (!c.enabled || c.isTrigger != w.trigger || RawOf(c, w.shape) != w.raw || c.center != w.center) return false;
  }
  bool roles = false;  // a body turned kinematic or back
  for (int slot : bodies_) {
    Part& p = parts_[slot];
    if (SettingsHeld(p, *p.rb)) continue;
    const bool wasDynamic = p.Dynamic();
    ApplySettings(p, *p.rb, dt_);
    Refilter(p);  // between scene walks only a body's role changes how it pairs
    roles |= p.Dynamic() != wasDynamic;
  }
  if (roles) {
    dynamic_.clear();
    for (int slot : bodies_)
      if (parts_[slot].Dynamic()) dynamic_.push_back(slot);
  }
  return true;
}

void PhysicsWorld::Redescribe(Part& p, const GameObject& follow) {
  // A move changes only where colliders sit; their own settings are compared before every step.
  if (std::all_of(p.desc.begin(), p.desc.end(), [&](const ShapeDesc& d) { return Placed(d, *d.source, follow); }))
    return;
  p.found = 0;
  p.changed = false;
  for (size_t k = 0; k < p.desc.size(); ++k) Describe(p, *p.desc[k].source, follow);
  Settle(p);
}

void PhysicsWorld::CatchUp(Part& p) {
  if (!p.poseStale) return;
  p.poseStale = false;
  const GameObject* go = Live<GameObject>(p.follow);
  if (!go) return;
  const Vector3 pos = go->transform().position();
  const Quaternion rot = go->transform().rotation();
  if (Finite(pos) && Finite(rot)) SetPose(p, pos, rot, true, true);
}

void PhysicsWorld::SetPose(Part& p, const Vector3& pos, const Quaternion& rot, bool teleport, bool stepFollows) {
  p.poseStale = false;
  btRigidBody& body = *p.body;
  const btTransform tr = BodyPose(p, pos, rot);
  if (!teleport &&
      tr.getOrigin().distance2(body.getInterpolationWorldTransform().getOrigin()) > kTeleportDistance * kTeleportDistance)
    teleport = true;
  const bool turnedInPlace = p.TurnsFreely() && tr.getOrigin() == body.getWorldTransform().getOrigin();
  body.setWorldTransform(tr);
  if (teleport) body.setInterpolationWorldTransform(tr);
  if (p.desc.empty()) return;  // pairs with nothing: neither its bounds nor whether it sleeps matter
  if (turnedInPlace) return;   // its centre stayed put: the same bounds and overlaps, no need to wake
  if (p.Moved()) {
    body.setDeactivationTime(0);
    body.forceActivationState(ACTIVE_TAG);
    KeepAwake(p);
  }
  // Awake (dynamic bodies never sleep): the step's own pass over awake bodies brings its bounds up to date.
  if (stepFollows && (p.Moved() || p.Dynamic())) return;
  world_->updateSingleAabb(&body);
}

void PhysicsWorld::SyncPoses(bool forStep) {
  // Between a structure change and the next step's scene walk, colliders may already be gone: shapes wait.
  const bool shapesCurrent = structure_ == Physics::StructureCount();
  for (size_t m = 0; m < moved_.size(); ++m) {
    Follower& f = followers_[moved_[m]];
    f.queued = false;
    GameObject* go = Live<GameObject>(f.object);
    if (!go) continue;
    const Vector3 scale = go->transform().lossyScale();
    const bool rescaled = scale != f.scale;
    f.scale = scale;
    for (int k = f.begin; k < f.end; ++k) {
      Part& p = parts_[uint32_t(links_[k])];
      if (!p.id || !p.inWorld) continue;
      GameObject* follow = p.follow == f.object ? go : Live<GameObject>(p.follow);
      if (!follow) continue;
      // Its colliders keep their place in its frame when it is moved unscaled; a collider on a child moved on
      // its own, or a new scale, may reshape it.
      if (shapesCurrent && (rescaled || follow != go)) Redescribe(p, *follow);
      const Transform& t = follow->transform();
      if (t.version() == p.seenVersion) continue;
      p.seenVersion = t.version();
      if (p.kinematic && p.desc.empty()) {
        // Nothing meets it and nothing reads where it is until it is moved on request or let go.
        p.poseStale = true;
        continue;
      }
      const Vector3 pos = t.position();
      const Quaternion rot = t.rotation();
      if (Finite(pos) && Finite(rot)) SetPose(p, pos, rot, !(p.kind == Kind::Body && p.kinematic), forStep);
    }
  }
  moved_.clear();
  if (!forStep) return;
  for (size_t i = 0; i < awake_.size();) {
    Part& p = parts_[awake_[i]];
    if (p.movedThisStep && p.inWorld) {
      ++i;
      continue;
    }
    // Parked and idle: nothing to integrate or to refresh until it moves again.
    p.awake = false;
    awake_[i] = awake_.back();
    awake_.pop_back();
    if (!p.inWorld || !p.Moved()) continue;
    btRigidBody& body = *p.body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.forceActivationState(ISLAND_SLEEPING);
    p.preVelocity = Vector3(0);
  }
}

void PhysicsWorld::KeepAwake(Part& p) {
  p.movedThisStep = true;
  if (p.awake) return;
  p.awake = true;
  awake_.push_back(int(&p - parts_.data()));
}
