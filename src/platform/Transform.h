#pragma once
/// Position, rotation and scale of a scene object relative to its parent, and the ordered children.
#include <string_view>
#include <vector>

#include "platform/Math.h"

class GameObject;

class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(math::Euler(degrees)); }

  Vector3 position() const;
  void setPosition(Vector3 p);
  void setPositionX(float x) { Vector3 p = position(); p.x = x; setPosition(p); }
  void setPositionY(float y) { Vector3 p = position(); p.y = y; setPosition(p); }
  void setPositionZ(float z) { Vector3 p = position(); p.z = z; setPosition(p); }
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void setEulerAngles(Vector3 degrees) { setRotation(math::Euler(degrees)); }
  /// Product of the scales up the parent chain.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  /// A direction of this object's axes in world axes (rotation only).
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Matrix4 localToWorld() const;

  /// Turns the object so that its forward axis points at `target`.
  void LookAt(Vector3 target, Vector3 up = {0, 1, 0});
  /// Turns about an axis of the object's own frame (`self`) or of the world.
  void Rotate(Vector3 axis, float degrees, bool worldSpace = false);
  /// Turns by `turn` in the object's own frame (a turn worked out once for many steps).
  void Rotate(const Quaternion& turn) { setLocalRotation(localRotation_ * turn); }

  Transform* parent() const { return parent_; }
  /// Re-parents; keeps the world pose when `worldPositionStays`.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
  /// Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  const std::vector<Transform*>& children() const { return children_; }

  /// Bumped on every write of the pose (of this transform or a parent), so that the physics can honour
  /// poses set directly.
  uint32_t version() const { return version_; }
  /// Engine bookkeeping: the physics' entry for a transform it follows (its pose writes are passed on), or -1.
  int physicsSlot = -1;

private:
  /// The world pose, worked out from the parent's when a write (here or above) made it stale.
  struct WorldPose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
  };
  const WorldPose& world() const;
  void Touch();
  GameObject& owner_;
  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint32_t version_ = 0;
  mutable WorldPose world_;
  mutable Matrix4 matrix_{1};
  mutable bool worldStale_ = true, matrixStale_ = true;
};
