#pragma once
/// A scene object: name, tag, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

class Scene;

/// The registered class of T, looked up once it exists.
template <class T>
const TypeInfo* CachedTypeOf() {
  static const TypeInfo* cached = nullptr;
  if (!cached) cached = TypeOf<T>();
  return cached;
}

class GameObject : public Object {
public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return active_; }
  /// Active itself and all its parents (kept current by SetActive and re-parenting).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T>
  T* GetComponent() const {
    // A registered class is matched through the reflection table (cheap); others by a dynamic cast.
    // A destroyed component is never found: it reads as gone from the moment it is destroyed.
    if (const TypeInfo* want = CachedTypeOf<T>()) {
      for (const auto& c : components_)
        if (c->alive() && c->type()->IsA(want)) return static_cast<T*>(c.get());
      return nullptr;
    }
    for (const auto& c : components_)
      if (T* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    return nullptr;
  }
  /// First component of a registered class (or one derived from it).
  Component* GetComponent(const TypeInfo* type) const;
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject().GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (T* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
  }
  /// Adds a component of class T with its defaults. In a running scene on an active object its creation
  /// step runs at once (else on the object's first activation) and its start step before its first tick.
  template <class T>
  T* AddComponent() { return static_cast<T*>(AddComponent(TypeOf<T>())); }
  Component* AddComponent(const TypeInfo* type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Engine bookkeeping.
  /// `serial` orders the object among the scene's (creation order): its components tick in that order.
  void AttachToScene(Scene* s, uint64_t serial) { scene_ = s; serial_ = serial; }
  /// Works activeInHierarchy out again from the parent's, and the children's with it when it changed; in a
  /// running scene what became active for the first time wakes (Awake), parents before children.
  void RefreshActiveInHierarchy();
  /// Runs the creation step of every component of this object (WakeTree: and of its active descendants)
  /// that has not had it, while the object stays alive and active.
  void Wake();
  void WakeTree();
  bool destroyPending = false;

private:
  bool PropagateActive();
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  uint64_t serial_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
};

inline Transform& Component::transform() const { return gameObject().transform(); }

template <class T>
T* Component::GetComponent() const { return gameObject().GetComponent<T>(); }

/// Counts the changes of the object tree's shape: objects destroyed, re-parented, switched on or off, given a
/// component. A walk of the tree may keep what it found while the count stays the same.
uint64_t TreeChanges();
/// Engine bookkeeping: the tree's shape has just changed.
void NoteTreeChange();
/// Engine bookkeeping: the physics world follows something in the object's subtree (a body, a collider or a
/// component that hears their reports), so switching it, moving it to another parent or destroying it changes
/// what that world sees. Pickup icons and effects, made and dropped all through a run, do not.
bool FollowedByPhysics(const GameObject& go);

/// Looks up the loaded scene: the first active object of that name, or a '/'-separated path from a root.
GameObject* FindObject(std::string_view nameOrPath);
/// First active object with that tag.
GameObject* FindWithTag(std::string_view tag);
/// The object named "MainCamera" (the camera the game draws through).
GameObject* MainCamera();
/// Destroys an object and its children: every reference to them reads as null at once, their memory goes
/// at the end of the frame.
void Destroy(GameObject* object);
