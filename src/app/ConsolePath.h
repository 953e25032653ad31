#pragma once
/// Paths of the scenario console: `Class.member`, `@Object:Class.member`, `@Object.position`, and what a
/// member holds after them (`.count`, `[i]`, `.children[i]`, `:Class.member`, `.gameObject`, `.x` …).
#include <functional>
#include <string>
#include <string_view>

#include "platform/Reflection.h"
#include "platform/Value.h"

class Component;

/// What a path names: a value of a declared type that may be writable, or something that holds members.
struct Place {
  Value value;
  FieldType type;
  std::function<bool(const Value&)> set;  ///< empty when the member cannot be written
};

/// Resolves a path in the loaded scene. On failure returns false with `why` set.
bool ResolvePath(std::string_view path, Place& out, std::string& why);

/// The component or plain object and the operation that `Class.Op` / `@Obj:Class.Op` / `PATH.Op` names.
bool ResolveOperation(std::string_view path, InstanceRef& target, const OpInfo*& op, std::string& why);

/// The first active component of a class (or a subclass) in the loaded scene.
Component* FindFirstComponent(const TypeInfo* type);
