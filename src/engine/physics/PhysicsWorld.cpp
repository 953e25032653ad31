#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsShared.h"
#include "engine/physics/StepWorld.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

using namespace physics;

namespace {

constexpr float kTouchDistance = 0.01f;  // contact points this close count as touching
constexpr float kBoundsLead = 2;         // how far a moving object's broadphase bounds reach ahead, in half sizes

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

}  // namespace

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
    const PhysicsWorld::Part &pa = world_.parts_[a->getUserIndex()], &pb = world_.parts_[b->getUserIndex()];
    return world_.Pairs(pa, pb) && !world_.Carries(pa, pb);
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
  auto broadphase = std::make_unique<btDbvtBroadphase>();
  // What moves here moves steadily along the road: bounds stretched ahead by an object's own size are refitted,
  // and searched for new pairs, every few steps instead of every step.
  broadphase->m_prediction = kBoundsLead;
  broadphase_ = std::move(broadphase);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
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
  // The dirty lists reach their working size in the first steps of a scene and allocate no more.
  followers_.reserve(256);
  links_.reserve(512);
  for (std::vector<int>* list : {&moved_, &awake_, &bodies_, &dynamic_, &served_}) list->reserve(256);
  watched_.reserve(256);
  Physics::SetCaster(this);
  Physics::SetPoseListener(this);
}

PhysicsWorld::~PhysicsWorld() {
  if (Physics::CurrentCaster() == this) Physics::SetCaster(nullptr);
  if (Physics::CurrentPoseListener() == this) Physics::SetPoseListener(nullptr);
  for (size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].id) Free(int(i));
  RebuildLists();  // with no parts left, the followed transforms forget their entries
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
  if (p.awake) std::erase(awake_, slot);
  p.awake = false;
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
  return p.body->getWorldTransform() * Kept(p.localInverse);
}

btTransform PhysicsWorld::BodyPose(const Part& p, const Vector3& pos, const Quaternion& rot) {
  return p.offset ? Pose(pos, rot) * Kept(p.local) : Pose(pos, rot);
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
  p.offset = false;
  if (p.desc.size() == 1) {
    shapes.push_back(MakeShape(p.desc[0]));
    shape = shapes[0].get();
    p.offset = p.desc[0].offset != Vector3(0) || p.desc[0].rotation != Quaternion(1, 0, 0, 0);
    const btTransform local = Pose(p.desc[0].offset, p.desc[0].rotation);
    p.local = Keep(local);
    p.localInverse = Keep(local.inverse());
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
  if (p.ground >= 0) Unsupport(p);  // a new shape rests anew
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
  if (p.kind == Kind::Body && !p.kinematic) {
    p.body->forceActivationState(DISABLE_DEACTIVATION);
  } else if (p.kind != Kind::Static) {
    p.body->forceActivationState(ACTIVE_TAG);
    KeepAwake(p);
  }
}

void PhysicsWorld::ApplySettings(Part& p, Rigidbody& rb, float dt) {
  if (p.ground >= 0 && !SettingsHeld(p, rb)) Unsupport(p);
  btRigidBody& body = *p.body;
  const float mass = BodyMass(rb);
  const bool kinematic = rb.isKinematic;
  bool gravityDirty = false;
  if (kinematic != p.kinematic || mass != p.mass) {
    CatchUp(p);  // a body let go starts from where its object is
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
      KeepAwake(p);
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

void PhysicsWorld::ApplyRequests(Part& p, Rigidbody& rb) {
  CatchUp(p);
  btRigidBody& body = *p.body;
  if (!p.kinematic) {
    const btVector3 lf = LinearFactor(rb.constraints), af = AngularFactor(rb.constraints);
    if (rb.velocitySet_) body.setLinearVelocity(Bt(rb.velocity_) * lf);
    if (rb.angularVelocitySet_) body.setAngularVelocity(Bt(rb.angularVelocity_) * af);
    if (rb.impulse_ != Vector3(0)) body.applyCentralImpulse(Bt(rb.impulse_));
    if (rb.moveRequested_) SetPose(p, rb.movePosition_, Gl(ObjectPose(p).getRotation()), true, true);
  } else if (rb.moveRequested_) {
    SetPose(p, rb.movePosition_, Gl(ObjectPose(p).getRotation()), false, true);
  }
  if (rb.wakeRequested_) {
    body.setDeactivationTime(0);
    body.activate(true);
    if (p.Moved()) KeepAwake(p);  // an idle kinematic body stays awake through this step
  }
  p.movedByRequest = rb.moveRequested_;  // its transform takes the new pose after the step, whatever the step did
  rb.velocitySet_ = rb.angularVelocitySet_ = rb.moveRequested_ = rb.wakeRequested_ = false;
  rb.impulse_ = Vector3(0);
}

void PhysicsWorld::WriteBack(Part& p) {
  using namespace RigidbodyConstraints;
  Rigidbody* rb = Live<Rigidbody>(p.key);
  GameObject* go = Live<GameObject>(p.follow);
  if (!rb || !go) return;
  btRigidBody& body = *p.body;
  Transform& t = go->transform();
  if (p.kinematic) {
    if (p.movedByRequest) {
      t.setPosition(Gl(ObjectPose(p).getOrigin()));
      p.seenVersion = t.version();
    }
    return;
  }
  const btTransform pose = ObjectPose(p);
  Vector3 pos = Gl(pose.getOrigin());
  Quaternion rot = Gl(pose.getRotation());
  const int c = p.constraints;
  // Frozen axes stay exactly where they were, whatever the solver's rounding.
  bool fixed = false;
  for (int axis = 0; axis < 3; ++axis)
    if ((c & (FreezePositionX << axis)) && pos[axis] != p.prePosition[axis]) {
      pos[axis] = p.prePosition[axis];
      fixed = true;
    }
  if ((c & FreezeRotation) == FreezeRotation && rot != p.preRotation) {
    rot = p.preRotation;
    fixed = true;
  }
  if (fixed) body.setWorldTransform(BodyPose(p, pos, rot));
  if (!Finite(pos) || !Finite(rot)) return;
  // The reference pose is the one after a MovePosition: a body that then stood still still has to carry
  // its object to the new place.
  if (pos != p.prePosition || p.movedByRequest) t.setPosition(pos);
  if (rot != p.preRotation) t.setRotation(rot);
  p.seenVersion = t.version();
  rb->velocity_ = Gl(body.getLinearVelocity());
  rb->angularVelocity_ = Gl(body.getAngularVelocity());
}

void PhysicsWorld::ServeRequests() {
  // Requests of bodies not in play wait until they are.
  std::vector<Rigidbody*>& pending = Physics::PendingRequests();
  for (size_t i = 0; i < pending.size();) {
    Rigidbody& rb = *pending[i];
    const int slot = rb.bodySlot_;
    if (slot < 0 || slot >= int(parts_.size()) || !parts_[slot].id || parts_[slot].key != rb.handle() ||
        !parts_[slot].inWorld || !rb.alive()) {
      ++i;
      continue;
    }
    ApplyRequests(parts_[slot], rb);
    served_.push_back(slot);
    rb.requestQueued_ = false;
    pending[i] = pending.back();
    pending.pop_back();
  }
}

// ---------------------------------------------------------------------------------------------------------
// The step and its reports.

void PhysicsWorld::FixedStep(Scene& scene, float dt) {
  if (!(dt > 0)) return;
  dt_ = dt;
  if (scene_ != &scene || structure_ != Physics::StructureCount() || !SyncSettings()) SyncStructure(scene);
  SyncPoses(true);
  ServeRequests();
  for (int slot : dynamic_) {
    Part& p = parts_[slot];
    const btTransform tr = ObjectPose(p);
    p.prePosition = Gl(tr.getOrigin());
    p.preRotation = Gl(tr.getRotation());
    p.preVelocity = Gl(p.body->getLinearVelocity());
  }
  Support();
  world_->stepSimulation(dt, 0, dt);
  for (int slot : dynamic_) WriteBack(parts_[slot]);
  for (int slot : served_) {
    Part& p = parts_[slot];
    if (p.id && p.kinematic && p.movedByRequest) WriteBack(p);
    p.movedByRequest = false;
  }
  served_.clear();
  for (int slot : awake_) {
    Part& p = parts_[slot];
    p.movedThisStep = false;
    // What Bullet made of a kinematic body's motion this step.
    if (p.kind == Kind::Body && p.kinematic) p.preVelocity = Gl(p.body->getLinearVelocity());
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
  KeepCarriedTouching();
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
    if (touching_[i].manifold < 0) ++i;  // carried (see PhysicsSupport.cpp): touching, with no points of its own
    if (!known && i < end) {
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
        if (!c->alive() || !c->started() || !(c->type()->hooks & want)) continue;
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
  RebuildLists();
  dynamic_.clear();
  served_.clear();
  previous_.clear();
  scene_ = nullptr;
}

