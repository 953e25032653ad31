#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

constexpr float kPlaneHalfThickness = 0.05f;  // planes are solid this far below their face, times two
constexpr float kMinHalfExtent = 5e-4f;       // a zero-scaled collider still needs a valid shape
constexpr float kTouchDistance = 0.01f;       // contact points this close count as touching
constexpr float kTeleportDistance = 2.f;      // a kinematic jump longer than this per step carries no velocity
constexpr float kMaxRayLength = 1e5f;

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Gl(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(Bt(q), Bt(p)); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

bool Near(Vector3 a, Vector3 b, float tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

/// Bullet damping d per second such that (1 − d)^dt equals 1 / (1 + drag × dt).
float Damping(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  if (!std::isfinite(drag)) return 1;
  return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

btVector3 LinearFactor(int c) {
  using namespace RigidbodyConstraints;
  return {c & FreezePositionX ? 0.f : 1.f, c & FreezePositionY ? 0.f : 1.f, c & FreezePositionZ ? 0.f : 1.f};
}
btVector3 AngularFactor(int c) {
  using namespace RigidbodyConstraints;
  return {c & FreezeRotationX ? 0.f : 1.f, c & FreezeRotationY ? 0.f : 1.f, c & FreezeRotationZ ? 0.f : 1.f};
}

template <class T>
T* Live(Handle h) {
  return static_cast<T*>(Object::Resolve(h));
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

bool HearsTriggers(const GameObject& go) {
  for (const auto& c : go.components())
    if (c->alive() && c->type() && (c->type()->hooks & kHookTrigger)) return true;
  return false;
}

bool TakesPart(const Component& c, const Scene& scene) {
  const GameObject& go = c.gameObject();
  return c.alive() && go.alive() && go.scene() == &scene && go.activeInHierarchy();
}

/// The collider's own settings that shape it.
Vector4 RawOf(const Collider& c) {
  switch (c.shape()) {
    case Collider::Shape::Box: return Vector4(static_cast<const BoxCollider&>(c).size, 0);
    case Collider::Shape::Sphere: return Vector4(static_cast<const SphereCollider&>(c).radius, 0, 0, 1);
    case Collider::Shape::Plane: return Vector4(static_cast<const PlaneCollider&>(c).size, 0, 2);
  }
  return Vector4(0);
}

/// A collider's shape in the frame of `follow` (its world pose, without scale).
PhysicsWorld::ShapeDesc Describe(const Collider& c, const GameObject& follow) {
  PhysicsWorld::ShapeDesc d;
  d.collider = c.handle();
  d.shape = c.shape();
  d.follow = follow.handle();
  d.version = c.transform().version();
  d.raw = RawOf(c);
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

/// Lets Bullet pair only what can push each other or be heard (see PhysicsWorld::Pairs). A pair it turns down
/// is asked again only when one side's pairing changes (PhysicsWorld::Refilter).
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(PhysicsWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return world.Pairs(world.parts_[o0->getUserIndex()], world.parts_[o1->getUserIndex()]);
  }
  PhysicsWorld& world;
};

/// Turns down, each step, pairs found under settings that no longer hold.
class PhysicsDispatcher : public btCollisionDispatcher {
public:
  PhysicsDispatcher(btCollisionConfiguration* c, PhysicsWorld& w) : btCollisionDispatcher(c), world_(w) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    return world_.Pairs(world_.parts_[a->getUserIndex()], world_.parts_[b->getUserIndex()]);
  }

private:
  PhysicsWorld& world_;
};

struct PhysicsWorld::Event {
  bool trigger = false;
  Handle receiver[2];       // objects that get the report
  Handle otherCollider[2];  // what each side touched
  Handle otherBody[2];
  Collision collision[2];
};

PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<PhysicsDispatcher>(config_.get(), *this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(Bt(Physics::gravity()));
  // Bodies here rest on a road or hit each other in pairs, never in stacks: a few solver passes suffice.
  world_->getSolverInfo().m_numIterations = 5;
  // Only moving objects need their bounds refreshed each step; what is moved by hand is refreshed then.
  world_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<PairFilter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  parts_.reserve(128);
  free_.reserve(128);
  touching_.reserve(256);
  previous_.reserve(256);
  current_.reserve(256);
  events_.reserve(32);
  Physics::SetCaster(this);
}

PhysicsWorld::~PhysicsWorld() {
  if (Physics::CurrentCaster() == this) Physics::SetCaster(nullptr);
  for (size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].id) Free(int(i));
  world_.reset();
}

int PhysicsWorld::bodyCount() const {
  int n = 0;
  for (const Part& p : parts_) n += p.id && p.inWorld;
  return n;
}

int PhysicsWorld::pairCount() const { return world_->getPairCache()->getNumOverlappingPairs(); }

bool PhysicsWorld::Pairs(const Part& a, const Part& b) {
  const bool ra = a.rigidbody.index != 0, rb = b.rigidbody.index != 0;
  if (!ra && !rb) return false;
  if (a.desc.empty() || b.desc.empty()) return false;  // a body whose colliders are all triggers or off
  if (ra && rb && a.rigidbody == b.rigidbody) return false;
  // A trigger pushes nothing: it is worth a test only when a side has someone to tell. Two solids meet only
  // when one of them is pushed (what else they could report needs a live body on a side).
  if (a.kind == Kind::Trigger || b.kind == Kind::Trigger) return a.hearsTriggers || b.hearsTriggers;
  return a.Dynamic() || b.Dynamic();
}

uint8_t PhysicsWorld::Part::Pairing() const {
  return uint8_t(uint8_t(kind) | Dynamic() << 2 | hearsTriggers << 3 | desc.empty() << 4 | (rigidbody.index != 0) << 5);
}

void PhysicsWorld::Refilter(Part& p) {
  if (!p.inWorld || p.pairing == p.Pairing()) return;
  p.pairing = p.Pairing();
  // A fresh broadphase proxy in the same place: Bullet drops the pairs the old one had and asks the filter
  // afresh about everything the new one overlaps. The body itself stays where it is in the world's lists.
  btRigidBody& body = *p.body;
  btBroadphaseProxy* old = body.getBroadphaseHandle();
  const btVector3 lo = old->m_aabbMin, hi = old->m_aabbMax;
  const int group = old->m_collisionFilterGroup, mask = old->m_collisionFilterMask;
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(old, dispatcher_.get());
  broadphase_->destroyProxy(old, dispatcher_.get());
  body.setBroadphaseHandle(broadphase_->createProxy(lo, hi, body.getCollisionShape()->getShapeType(), &body, group,
                                                    mask, dispatcher_.get()));
}

bool PhysicsWorld::Reports(const Part& a, const Part& b) const {
  const bool ra = a.rigidbody.index != 0, rb = b.rigidbody.index != 0;
  if (a.kind == Kind::Trigger || b.kind == Kind::Trigger) return ra || rb;
  return (a.kind == Kind::Body && !a.kinematic) || (b.kind == Kind::Body && !b.kinematic);
}

// ---------------------------------------------------------------------------------------------------------
// Keeping the Bullet objects in line with the scene.

int PhysicsWorld::Ensure(int& slot, Kind kind, Handle key) {
  if (slot >= 0 && slot < int(parts_.size())) {
    Part& p = parts_[slot];
    if (p.id && p.key == key) {
      if (p.kind == kind) return slot;
      Free(slot);  // the collider changed role (trigger ↔ solid)
    }
  }
  int s;
  if (!free_.empty()) {
    s = free_.back();
    free_.pop_back();
  } else {
    s = int(parts_.size());
    parts_.emplace_back();
  }
  Part& p = parts_[s];
  p = Part{};
  // Room for the colliders of a typical object, so that its first change during a run allocates nothing.
  p.desc.reserve(4);
  p.pending.reserve(4);
  p.id = nextId_++;
  p.kind = kind;
  p.key = key;
  slot = s;
  return s;
}

void PhysicsWorld::Remove(Part& p) {
  if (!p.inWorld) return;
  world_->removeRigidBody(p.body.get());
  p.inWorld = false;
}

void PhysicsWorld::Free(int slot) {
  Part& p = parts_[slot];
  Remove(p);
  p.body.reset();
  p.compound.reset();
  p.shapes.clear();
  p.desc.clear();
  p.pending.clear();
  p.id = 0;
  free_.push_back(slot);
}

namespace {
std::unique_ptr<btCollisionShape> MakeShape(const PhysicsWorld::ShapeDesc& d) {
  if (d.shape == Collider::Shape::Sphere) return std::make_unique<btSphereShape>(d.halfExtents.x);
  auto box = std::make_unique<btBoxShape>(Bt(d.halfExtents));
  // Bullet rounds a box's corners by its margin, taken from inside the box: keep it smaller than thin boxes.
  const float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
  box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
  return box;
}
}  // namespace

btTransform PhysicsWorld::ObjectPose(const Part& p) const {
  if (!p.offset) return p.body->getWorldTransform();
  return p.body->getWorldTransform() * Pose(p.localPosition, p.localRotation).inverse();
}

void PhysicsWorld::Build(Part& p) {
  const int slot = int(&p - parts_.data());
  const bool wasIn = p.inWorld;
  Remove(p);
  // A single collider is the body's shape itself, placed at the collider's offset from the object; only bodies
  // of several colliders use a compound (whose pairs cost more, and allocate as they form).
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  shapes.reserve(p.desc.size());
  btCollisionShape* shape = nullptr;
  p.localPosition = Vector3(0);
  p.localRotation = Quaternion(1, 0, 0, 0);
  p.offset = false;
  if (p.desc.size() == 1) {
    shapes.push_back(MakeShape(p.desc[0]));
    shape = shapes[0].get();
    p.localPosition = p.desc[0].offset;
    p.localRotation = p.desc[0].rotation;
    p.offset = p.localPosition != Vector3(0) || p.localRotation != Quaternion(1, 0, 0, 0);
  } else {
    compound = std::make_unique<btCompoundShape>(true, int(p.desc.size()));
    for (const ShapeDesc& d : p.desc) {
      shapes.push_back(MakeShape(d));
      compound->addChildShape(Pose(d.offset, d.rotation), shapes.back().get());
    }
    shape = compound.get();
  }
  if (!p.body) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    p.body = std::make_unique<btRigidBody>(info);
    p.body->setUserIndex(slot);
    int flags = 0;
    if (p.kind == Kind::Static) flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.kind == Kind::Trigger) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.body->setCollisionFlags(flags);
    p.body->setGravity(btVector3(0, 0, 0));
    p.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    p.seenVersion = ~0u;  // place it from its transform before its first step
  } else {
    p.body->setCollisionShape(shape);
    p.seenVersion = ~0u;  // its offset from the object may have changed
  }
  if (p.kind == Kind::Body) {
    // A body pushed hard may cover more than its own size in a step: sweep it then, so that it stops at the road
    // instead of passing through.
    float smallest = BT_LARGE_FLOAT;
    for (const ShapeDesc& d : p.desc) smallest = std::min({smallest, d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
    const bool sweep = !p.desc.empty();
    p.body->setCcdMotionThreshold(sweep ? smallest : 0);
    p.body->setCcdSweptSphereRadius(sweep ? smallest * 0.8f : 0);
  }
  p.compound = std::move(compound);  // the old shapes go only after the body no longer points at them
  p.shapes = std::move(shapes);
  p.mass = -1;  // a new shape needs new mass properties
  if (wasIn) Insert(p);
}

void PhysicsWorld::Insert(Part& p) {
  if (p.inWorld || !p.body) return;
  // Membership in the world's list of moving bodies is decided here, by the static flag.
  p.pairing = p.Pairing();
  world_->addRigidBody(p.body.get(), 1, -1);
  p.inWorld = true;
  if (p.kind == Kind::Body && !p.kinematic) p.body->forceActivationState(DISABLE_DEACTIVATION);
  else if (p.kind != Kind::Static) p.body->forceActivationState(ACTIVE_TAG);
}

void PhysicsWorld::ApplySettings(Part& p, Rigidbody& rb, float dt) {
  btRigidBody& body = *p.body;
  const float mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.f;
  const bool kinematic = rb.isKinematic;
  bool gravityDirty = false;
  if (kinematic != p.kinematic || mass != p.mass) {
    const bool kinematicChanged = kinematic != p.kinematic || p.mass < 0;
    p.kinematic = kinematic;
    p.mass = mass;
    if (kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.forceActivationState(ACTIVE_TAG);
    } else {
      btVector3 inertia(0, 0, 0);
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(mass, inertia);
      body.updateInertiaTensor();
      if (kinematicChanged) {
        body.setLinearVelocity(Bt(rb.velocity_));
        body.setAngularVelocity(Bt(rb.angularVelocity_));
      }
      body.forceActivationState(DISABLE_DEACTIVATION);
    }
    gravityDirty = true;
    p.constraints = -1;
  }
  if (gravityDirty || rb.useGravity != p.useGravity) {
    p.useGravity = rb.useGravity;
    body.setGravity(rb.useGravity && !kinematic ? Bt(Physics::gravity()) : btVector3(0, 0, 0));
  }
  if (rb.drag != p.drag || rb.angularDrag != p.angularDrag || dt != p.dampingDt) {
    p.drag = rb.drag;
    p.angularDrag = rb.angularDrag;
    p.dampingDt = dt;
    body.setDamping(Damping(rb.drag, dt), Damping(rb.angularDrag, dt));
  }
  if (rb.constraints != p.constraints) {
    p.constraints = rb.constraints;
    const btVector3 lf = LinearFactor(rb.constraints), af = AngularFactor(rb.constraints);
    body.setLinearFactor(lf);
    body.setAngularFactor(af);
    body.setLinearVelocity(body.getLinearVelocity() * lf);
    body.setAngularVelocity(body.getAngularVelocity() * af);
    rb.velocity_ *= Gl(lf);
    rb.angularVelocity_ *= Gl(af);
  }
}

void PhysicsWorld::Describe(Part& p, const Collider& c, const GameObject& follow) {
  // Unchanged settings and an untouched transform give the same shape as last time: the common case copies
  // nothing. The first that differs starts a fresh list in `pending`.
  const size_t k = p.found++;
  if (k < p.desc.size()) {
    const ShapeDesc& d = p.desc[k];
    if (d.collider == c.handle() && d.follow == follow.handle() && d.version == c.transform().version() &&
        d.raw == RawOf(c) && d.rawCenter == c.center && d.shape == c.shape()) {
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
    previous_.clear();
    scene_ = &scene;
  }
  ++mark_;
  for (Rigidbody* rb : Physics::AllRigidbodies()) {
    if (!TakesPart(*rb, scene)) continue;
    Part& p = parts_[Ensure(rb->bodySlot_, Kind::Body, rb->handle())];
    p.mark = mark_;
    p.follow = rb->gameObject().handle();
    p.hearsTriggers = HearsTriggers(rb->gameObject());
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
    p.hearsTriggers = HearsTriggers(follow);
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
        p.desc[k].version = p.pending[k].version;
        p.desc[k].follow = p.pending[k].follow;
        p.desc[k].raw = p.pending[k].raw;
        p.desc[k].rawCenter = p.pending[k].rawCenter;
      }
    }
    if (p.kind == Kind::Body) ApplySettings(p, *Live<Rigidbody>(p.key), dt_);
    if (!p.inWorld) {
      p.seenVersion = ~0u;
      Insert(p);
    }
    Refilter(p);
  }
}

void PhysicsWorld::SetPose(Part& p, const Vector3& pos, const Quaternion& rot, bool teleport) {
  btRigidBody& body = *p.body;
  const btTransform tr = p.offset ? Pose(pos, rot) * Pose(p.localPosition, p.localRotation) : Pose(pos, rot);
  if (!teleport &&
      tr.getOrigin().distance2(body.getInterpolationWorldTransform().getOrigin()) > kTeleportDistance * kTeleportDistance)
    teleport = true;
  body.setWorldTransform(tr);
  if (teleport) body.setInterpolationWorldTransform(tr);
  if (p.kind == Kind::Trigger || (p.kind == Kind::Body && p.kinematic)) {
    body.setDeactivationTime(0);
    body.forceActivationState(ACTIVE_TAG);
  }
  world_->updateSingleAabb(&body);
  p.movedThisStep = true;
}

void PhysicsWorld::SyncPoses(bool forStep) {
  for (Part& p : parts_) {
    if (!p.id || !p.inWorld) continue;
    GameObject* go = Live<GameObject>(p.follow);
    if (!go) continue;
    const Transform& t = go->transform();
    if (t.version() != p.seenVersion) {
      p.seenVersion = t.version();
      const Vector3 pos = t.position();
      const Quaternion rot = t.rotation();
      if (Finite(pos) && Finite(rot)) SetPose(p, pos, rot, !(p.kind == Kind::Body && p.kinematic));
    }
    if (forStep && !p.movedThisStep && p.body->getActivationState() != ISLAND_SLEEPING &&
        (p.kind == Kind::Trigger || (p.kind == Kind::Body && p.kinematic))) {
      // Parked and idle: nothing to integrate or to refresh until it moves again.
      btRigidBody& body = *p.body;
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.forceActivationState(ISLAND_SLEEPING);
    }
  }
}

void PhysicsWorld::ApplyRequests(Part& p, Rigidbody& rb) {
  btRigidBody& body = *p.body;
  if (!p.kinematic) {
    const btVector3 lf = LinearFactor(rb.constraints), af = AngularFactor(rb.constraints);
    if (rb.velocitySet_) body.setLinearVelocity(Bt(rb.velocity_) * lf);
    if (rb.angularVelocitySet_) body.setAngularVelocity(Bt(rb.angularVelocity_) * af);
    if (rb.impulse_ != Vector3(0)) body.applyCentralImpulse(Bt(rb.impulse_));
    if (rb.moveRequested_) SetPose(p, rb.movePosition_, Gl(ObjectPose(p).getRotation()), true);
  } else if (rb.moveRequested_) {
    SetPose(p, rb.movePosition_, Gl(ObjectPose(p).getRotation()), false);
  }
  if (rb.wakeRequested_) {
    body.setDeactivationTime(0);
    body.activate(true);
    p.movedThisStep = true;  // an idle kinematic body stays awake through this step
  }
  p.movedByRequest = rb.moveRequested_;  // its transform takes the new pose after the step, whatever the step did
  rb.velocitySet_ = rb.angularVelocitySet_ = rb.moveRequested_ = rb.wakeRequested_ = false;
  rb.impulse_ = Vector3(0);
}

void PhysicsWorld::WriteBack() {
  using namespace RigidbodyConstraints;
  for (Part& p : parts_) {
    if (!p.id || !p.inWorld || p.kind != Kind::Body) continue;
    Rigidbody* rb = Live<Rigidbody>(p.key);
    GameObject* go = Live<GameObject>(p.follow);
    if (!rb || !go) continue;
    btRigidBody& body = *p.body;
    Transform& t = go->transform();
    if (p.kinematic) {
      if (p.movedByRequest) {
        t.setPosition(Gl(ObjectPose(p).getOrigin()));
        p.seenVersion = t.version();
      }
      continue;
    }
    const btTransform pose = ObjectPose(p);
    Vector3 pos = Gl(pose.getOrigin());
    Quaternion rot = Gl(pose.getRotation());
    const int c = p.constraints;
    // Frozen axes stay exactly where they were, whatever the solver's rounding.
    bool fixed = false;
    for (int axis = 0; axis < 3; ++axis)
      if ((c & (FreezePositionX << axis)) && pos[axis] != p.prePosition[axis]) pos[axis] = p.prePosition[axis], fixed = true;
    if ((c & FreezeRotation) == FreezeRotation && rot != p.preRotation) rot = p.preRotation, fixed = true;
    if (fixed) body.setWorldTransform(p.offset ? Pose(pos, rot) * Pose(p.localPosition, p.localRotation) : Pose(pos, rot));
    if (!Finite(pos) || !Finite(rot)) continue;
    // The reference pose is the one after a MovePosition: a body that then stood still still has to carry
    // its object to the new place.
    if (pos != p.prePosition || p.movedByRequest) t.setPosition(pos);
    if (rot != p.preRotation) t.setRotation(rot);
    p.seenVersion = t.version();
    rb->velocity_ = Gl(body.getLinearVelocity());
    rb->angularVelocity_ = Gl(body.getAngularVelocity());
  }
}

// ---------------------------------------------------------------------------------------------------------
// The step and its reports.

void PhysicsWorld::FixedStep(Scene& scene, float dt) {
  if (!(dt > 0)) return;
  dt_ = dt;
  SyncStructure(scene);
  SyncPoses(true);
  for (Part& p : parts_) {
    if (!p.id || !p.inWorld || p.kind != Kind::Body) continue;
    Rigidbody* rb = Live<Rigidbody>(p.key);
    if (!rb) continue;
    if (rb->velocitySet_ || rb->angularVelocitySet_ || rb->moveRequested_ || rb->wakeRequested_ ||
        rb->impulse_ != Vector3(0))
      ApplyRequests(p, *rb);
    if (p.kinematic) continue;
    const btTransform tr = ObjectPose(p);
    p.prePosition = Gl(tr.getOrigin());
    p.preRotation = Gl(tr.getRotation());
    p.preVelocity = Gl(p.body->getLinearVelocity());
  }
  world_->stepSimulation(dt, 0, dt);
  WriteBack();
  for (Part& p : parts_) {
    p.movedThisStep = p.movedByRequest = false;
    // What Bullet made of a kinematic body's motion this step.
    if (p.kind == Kind::Body && p.kinematic && p.body) p.preVelocity = Gl(p.body->getLinearVelocity());
  }
  CollectEvents();
  Dispatch();
}

void PhysicsWorld::CollectEvents() {
  touching_.clear();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= kTouchDistance;
    if (!touching) continue;
    const uint64_t a = parts_[m->getBody0()->getUserIndex()].id, b = parts_[m->getBody1()->getUserIndex()].id;
    touching_.push_back({std::min(a, b) << 32 | std::max(a, b), i});
  }
  std::sort(touching_.begin(), touching_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.manifold < y.manifold; });

  events_.clear();
  current_.clear();
  size_t prev = 0;
  for (size_t i = 0; i < touching_.size();) {
    const uint64_t key = touching_[i].key;
    size_t end = i;
    while (end < touching_.size() && touching_[end].key == key) ++end;
    current_.push_back(key);
    while (prev < previous_.size() && previous_[prev] < key) ++prev;
    const bool known = prev < previous_.size() && previous_[prev] == key;
    if (!known) {
      // A new pair: report it from both sides.
      const btPersistentManifold* first = dispatcher_->getManifoldByIndexInternal(touching_[i].manifold);
      const int slot0 = first->getBody0()->getUserIndex(), slot1 = first->getBody1()->getUserIndex();
      const Part* side[2] = {&parts_[slot0], &parts_[slot1]};
      if (Reports(*side[0], *side[1])) {
        Event& e = events_.emplace_back();
        e.trigger = side[0]->kind == Kind::Trigger || side[1]->kind == Kind::Trigger;
        for (int s = 0; s < 2; ++s) {
          const Part& other = *side[1 - s];
          e.receiver[s] = side[s]->follow;
          e.otherBody[s] = other.rigidbody;
          Collision& c = e.collision[s];
          c.gameObject = Live<GameObject>(other.follow);
          c.rigidbody = Live<Rigidbody>(other.rigidbody);
          const Vector3 vs = side[s]->kind == Kind::Body ? side[s]->preVelocity : Vector3(0);
          const Vector3 vo = other.kind == Kind::Body ? other.preVelocity : Vector3(0);
          c.relativeVelocity = vo - vs;
        }
        for (size_t k = i; k < end; ++k) {
          const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(touching_[k].manifold);
          const bool swapped = m->getBody0()->getUserIndex() != slot0;
          for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            // Child shape indices of this point, as sides 0 and 1 of the event.
            const int idx[2] = {swapped ? pt.m_index1 : pt.m_index0, swapped ? pt.m_index0 : pt.m_index1};
            // Bullet's normal points from the manifold's second body toward its first.
            const Vector3 n0 = Gl(pt.m_normalWorldOnB) * (swapped ? -1.f : 1.f);
            const Vector3 at = Gl((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            for (int s = 0; s < 2; ++s) {
              Collision& c = e.collision[s];
              if (!e.otherCollider[s].index) {
                const Part& other = *side[1 - s];
                const int child = idx[1 - s] >= 0 && idx[1 - s] < int(other.desc.size()) ? idx[1 - s] : 0;
                if (!other.desc.empty()) e.otherCollider[s] = other.desc[child].collider;
              }
              if (c.contactCount < Collision::kMaxContacts)
                c.contacts[c.contactCount++] = {at, s == 0 ? n0 : -n0, pt.getDistance()};
            }
          }
        }
        for (int s = 0; s < 2; ++s) e.collision[s].collider = Live<Collider>(e.otherCollider[s]);
        if (!e.collision[0].collider || !e.collision[1].collider) events_.pop_back();
      }
    }
    i = end;
  }
  std::swap(previous_, current_);
}

void PhysicsWorld::Dispatch() {
  for (const Event& e : events_) {
    for (int s = 0; s < 2; ++s) {
      GameObject* go = Live<GameObject>(e.receiver[s]);
      Collider* other = Live<Collider>(e.otherCollider[s]);
      if (!go || !other || !go->activeInHierarchy() || !Live<GameObject>(e.receiver[1 - s])) continue;
      if (e.otherBody[s].index && !Live<Rigidbody>(e.otherBody[s])) continue;
      const uint32_t want = e.trigger ? kHookTrigger : kHookCollision;
      // Index loop: a receiver may add components or destroy things while it handles the report.
      for (size_t k = 0; k < go->components().size() && go->alive(); ++k) {
        Component* c = go->components()[k].get();
        if (!c->alive() || !c->started || !(c->type()->hooks & want)) continue;
        if (!Live<Collider>(e.otherCollider[s])) break;
        if (e.trigger) c->OnTriggerEnter(*other);
        else c->OnCollisionEnter(e.collision[s]);
      }
    }
  }
  events_.clear();
}

void PhysicsWorld::SceneUnloading(Scene&) {
  for (size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].id) Free(int(i));
  previous_.clear();
  scene_ = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Ray casts.

namespace {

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
    if (a > enter) enter = a, axis = i;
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
