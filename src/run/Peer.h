#pragma once
/// A component of a class that another subsystem owns (the tutorial, the meters, the camera shake, the day
/// cycle), reached through the reflection table by class name. The run core thus builds and its scenes load
/// without those subsystems, and a missing one reads as absent: every call is then a no-op.
#include <string_view>

#include "platform/Describe.h"

class Peer {
public:
  Peer() = default;
  /// The first component of class `cls` on `object` (nothing when either is missing).
  static Peer On(GameObject* object, std::string_view cls);
  /// A component given by reference (a scene field).
  explicit Peer(Component* c) : c_(c) {}

  Component* get() const { return c_.get(); }
  explicit operator bool() const { return c_.get() != nullptr; }

  /// Runs an operation with up to two arguments; false when there is no such component or operation.
  bool Call(std::string_view op) const;
  bool Call(std::string_view op, const Value& a) const;
  bool Call(std::string_view op, const Value& a, const Value& b) const;
  /// Reads or writes a field (defaults when absent).
  bool GetBool(std::string_view field) const;
  float GetFloat(std::string_view field) const;
  GameObject* GetObject(std::string_view field) const;
  bool Set(std::string_view field, const Value& v) const;

private:
  bool Run(std::string_view op, const Value* args, size_t n) const;
  Value Read(std::string_view field) const;
  Ref<Component> c_;
};
