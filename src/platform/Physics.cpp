/*
 * Holds the process-wide registry that links physics components to the simulation. Bodies and
 * colliders enter their lists on construction and leave on destruction, each time moving the
 * structure count. Setters on a body only store a value with its flag and queue the body; the
 * simulation picks the requests up through PendingRequests. Ray casts are checked here and then
 * handed to the installed Caster. Nothing here locks, so all of it must stay on one thread.
 */
#include "platform/Physics.h"

#include "platform/Describe.h"

namespace {

struct Lists {
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> requests;
  uint32_t structure = 0;
  Physics::Caster* caster = nullptr;
  Physics::PoseListener* poses = nullptr;
};

// A function-local static is built on first use, so a component constructed during static
// initialisation still finds the lists ready.
Lists& L() {
  static Lists lists = [] {
    Lists l;
    l.requests.reserve(64);  // bodies with requests in one step: a handful
    return l;
  }();
  return lists;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// The lists are kept compact by moving the last entry into a freed place; each entry knows its place.
Rigidbody::Rigidbody() {
  listIndex_ = int(L().bodies.size());
  L().bodies.push_back(this);
  Physics::StructureChanged();
}

Rigidbody::~Rigidbody() {
  Physics::StructureChanged();
  // A body destroyed with a request still waiting would otherwise leave a dangling pointer for the
  // next step; the flag spares other bodies the linear search.
  if (requestQueued_) std::erase(L().requests, this);
  auto& list = L().bodies;
  if (listIndex_ >= 0 && listIndex_ < int(list.size()) && list[listIndex_] == this) {
    // With five entries, removing place 1 copies entry 4 there, sets its index to 1 and drops the
    // tail. If this body is itself last, it is copied onto itself and popped.
    list[listIndex_] = list.back();
    list[listIndex_]->listIndex_ = listIndex_;
    list.pop_back();
  }
}

Collider::Collider() {
  listIndex_ = int(L().colliders.size());
  L().colliders.push_back(this);
  Physics::StructureChanged();
}

Collider::~Collider() {
  Physics::StructureChanged();
  auto& list = L().colliders;
  if (listIndex_ >= 0 && listIndex_ < int(list.size()) && list[listIndex_] == this) {
    list[listIndex_] = list.back();
    list[listIndex_]->listIndex_ = listIndex_;
    list.pop_back();
  }
}

void Rigidbody::QueueRequest() {
  // The flag keeps a body in the list once, however many setters run. Whoever takes the body out
  // must clear it, or later requests never get queued.
  if (requestQueued_) return;
  requestQueued_ = true;
  L().requests.push_back(this);
}

void Rigidbody::setVelocity(Vector3 v) {
  if (!Finite(v)) return;
  velocity_ = v;
  velocitySet_ = true;
  QueueRequest();
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (!Finite(w)) return;
  angularVelocity_ = w;
  angularVelocitySet_ = true;
  QueueRequest();
}

void Rigidbody::AddForce(Vector3 impulse) {
  if (!Finite(impulse)) return;
  // Impulses add up until they are served: (0, 1, 0) and then (0, 2, 0) leave (0, 3, 0), whereas a
  // repeated velocity or move request replaces the earlier one.
  impulse_ += impulse;
  QueueRequest();
}

void Rigidbody::MovePosition(Vector3 position) {
  if (!Finite(position)) return;
  movePosition_ = position;
  moveRequested_ = true;
  QueueRequest();
}

void Rigidbody::WakeUp() {
  wakeRequested_ = true;
  QueueRequest();
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  // Both velocities are properties, so a write by name passes through the setter with its finite
  // check and queueing; plain fields are written directly.
  t.field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .property<Vector3>("velocity", [](Rigidbody& r) { return r.velocity(); },
                         [](Rigidbody& r, Vector3 v) { r.setVelocity(v); })
      .property<Vector3>("angularVelocity", [](Rigidbody& r) { return r.angularVelocity(); },
                         [](Rigidbody& r, Vector3 v) { r.setAngularVelocity(v); })
      .op("AddForce", &Rigidbody::AddForce)
      .op("MovePosition", &Rigidbody::MovePosition)
      .op("WakeUp", &Rigidbody::WakeUp);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.base<Collider>().field("size", &BoxCollider::size); }

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.base<Collider>().field("radius", &SphereCollider::radius);
}

void PlaneCollider::Reflect(TypeBuilder<PlaneCollider>& t) {
  t.base<Collider>().field("size", &PlaneCollider::size);
}

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) {
  // Reset before the checks, so a refused cast leaves no result of an earlier one in `hit`.
  hit = RaycastHit{};
  Caster* c = L().caster;
  // Infinity is a valid distance, being the default, so only NaN is refused; it needs its own test
  // because `NaN <= 0` is false.
  if (!c || !Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0) return false;
  return c->Cast(origin, direction, maxDistance, &hit);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance) {
  Caster* c = L().caster;
  if (!c || !Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0) return false;
  return c->Cast(origin, direction, maxDistance, nullptr);
}

Vector3 gravity() { return {0, -9.81f, 0}; }

void SetCaster(Caster* caster) { L().caster = caster; }
Caster* CurrentCaster() { return L().caster; }
const std::vector<Rigidbody*>& AllRigidbodies() { return L().bodies; }
const std::vector<Collider*>& AllColliders() { return L().colliders; }
std::vector<Rigidbody*>& PendingRequests() { return L().requests; }

void StructureChanged() { ++L().structure; }
uint32_t StructureCount() { return L().structure; }

void SetPoseListener(PoseListener* listener) { L().poses = listener; }
PoseListener* CurrentPoseListener() { return L().poses; }
void PoseWritten(int slot) {
  if (L().poses) L().poses->PoseWritten(slot);
}

}  // namespace Physics
