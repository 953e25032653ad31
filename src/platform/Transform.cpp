/*
 * Keeps a tree of poses in which the local values are the truth and the world pose and matrix are
 * caches. A write ends in Touch(), which marks the caches of the whole subtree stale, and a later
 * read refills them from the parent downwards. World-space setters convert to local values through
 * the parent and then use the local setters.
 */
#include "platform/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/Physics.h"

Transform::~Transform() {
  NoteTreeChange();
  if (parent_) std::erase(parent_->children_, this);
  for (Transform* c : children_) {
    // The children become roots with their local values unchanged, so their world pose can change
    // and has to be marked stale.
    c->parent_ = nullptr;
    c->Touch();
    c->owner_.RefreshActiveInHierarchy();
  }
}

void Transform::Touch() {
  ++version_;
  worldStale_ = matrixStale_ = true;
  if (physicsSlot >= 0) Physics::PoseWritten(physicsSlot);
  // The walk does not stop at children that are already stale, because their version must rise and
  // the physics must hear of each write.
  for (Transform* c : children_) c->Touch();
}

const Transform::WorldPose& Transform::world() const {
  if (!worldStale_) return world_;
  if (parent_) {
    // The same composition as TransformPoint, so that cached and fresh poses agree to the bit.
    const WorldPose& p = parent_->world();
    world_.position = p.position + p.rotation * (p.scale * localPosition_);
    world_.rotation = p.rotation * localRotation_;
    world_.scale = p.scale * localScale_;
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldStale_ = false;
  return world_;
}

void Transform::setLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
void Transform::setLocalRotation(Quaternion q) { localRotation_ = glm::normalize(q); Touch(); }
void Transform::setLocalScale(Vector3 s) { localScale_ = s; Touch(); }

Matrix4 Transform::localToWorld() const {
  if (!matrixStale_) return matrix_;
  const Matrix4 m = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1), localScale_);
  // Under a turned and unevenly scaled parent this product can hold shear, which the separate
  // position, rotation and scale of world() cannot express.
  matrix_ = parent_ ? parent_->localToWorld() * m : m;
  matrixStale_ = false;
  return matrix_;
}

Vector3 Transform::position() const { return world().position; }

void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return world().rotation; }

void Transform::setRotation(Quaternion q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const { return world().scale; }

// Position, rotation and scale compose without building matrices: the common queries stay cheap.
Vector3 Transform::TransformPoint(Vector3 p) const { return position() + rotation() * (lossyScale() * p); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  const Vector3 s = lossyScale();
  const Vector3 local = glm::inverse(rotation()) * (p - position());
  // Undoes the scale last: with position 10 and scale 2, point 16 becomes 3. An axis scaled to
  // zero has no inverse and gives 0 instead of a division by zero.
  return {s.x != 0 ? local.x / s.x : 0.f, s.y != 0 ? local.y / s.y : 0.f, s.z != 0 ? local.z / s.z : 0.f};
}

void Transform::LookAt(Vector3 target, Vector3 up) { setRotation(math::LookRotation(target - position(), up)); }

void Transform::Rotate(Vector3 axis, float degrees, bool worldSpace) {
  const Quaternion r = math::AngleAxis(degrees, axis);
  // Multiplying on the left turns about world axes, on the right about the object's own.
  if (worldSpace)
    setRotation(r * rotation());
  else
    Rotate(r);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Read while the old parent is still linked, since a stale pose is worked out through parent_.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  // Colliders may change body, objects may change activation.
  if (FollowedByPhysics(gameObject())) Physics::StructureChanged();
  NoteTreeChange();
  if (parent_) parent_->children_.push_back(this);
  // The local scale is left alone: an object of scale 1 put under a root of scale 2 becomes twice
  // as large. The fields are written directly, and the one Touch() below covers both.
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
  }
  Touch();
  owner_.RefreshActiveInHierarchy();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child of that name is followed and there is no way back: for "a/b", a second "a"
    // is not tried if the first has no "b". An empty path returns this transform.
    for (Transform* c : t->children_)
      if (c->gameObject().name == head) { next = c; break; }
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}
