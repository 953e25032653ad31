#pragma once
/// Base of every component: the engine calls the hooks a class overrides (and only those).
#include "platform/Object.h"
#include "platform/Reflection.h"

class GameObject;
class Transform;
class Routine;
class Collider;
struct Collision;

class Component : public Object {
public:
  bool enabled = true;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;  // inline, in GameObject.h
  const TypeInfo* type() const { return type_; }
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  /// Runs the routine at once up to its first wait; it belongs to this component's object from then on.
  void StartCoroutine(Routine routine);

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnGUI() {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnPointerDown() {}

  /// Its creation step has run.
  bool awoken() const { return awoken_; }
  /// Its start step has run.
  bool started() const { return started_; }
  /// Its place in the scene's tick order (the object's serial, then the index on it).
  uint64_t tickOrder() const { return tickOrder_; }

private:
  // The engine's bookkeeping: the object that owns the component sets it up and wakes it, the frame loop starts it.
  friend class GameObject;
  friend class Engine;
  /// The creation step, once in the component's life (a dead component has none).
  void RunAwake();

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  uint64_t tickOrder_ = 0;
};

/// Which hooks `T` overrides, read off the types of its member pointers at compile time.
template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Awake), void (Component::*)()>) m |= kHookAwake;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kHookGUI;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>)
    m |= kHookCollision;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>) m |= kHookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), void (Component::*)()>) m |= kHookPointerDown;
  return m;
}
