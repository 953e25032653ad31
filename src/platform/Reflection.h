#pragma once
/// The one reflection table: every component class and every registered plain class declares, once, its
/// fields (by the exact names the game uses, public and private) and its operations. Scene loading, message
/// dispatch, retained-UI bindings, tween callbacks and the scenario console all read it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Value.h"

class Component;
class Routine;

/// Declared type of a field, a list element or an operation argument.
struct FieldType {
  Kind kind = Kind::None;
  const std::type_info* cpp = nullptr;     ///< class of a Component or Plain kind
  const char* asset = "";                  ///< asset type name of an Asset kind
  const FieldType* element = nullptr;      ///< element type of a List kind
  /// Finds an asset by name (Asset kind only).
  AssetRef (*findAsset)(std::string_view name) = nullptr;
  const TypeInfo* cls() const;             ///< registered class of a Component or Plain kind
};

/// Access to a `std::vector` field without knowing its element type.
struct ListOps {
  FieldType element;
  size_t (*size)(const void* list);
  Value (*get)(void* list, size_t i);
  bool (*set)(void* list, size_t i, const Value& v);
  void (*resize)(void* list, size_t n);
};

struct FieldInfo {
  std::string name;
  FieldType type;
  std::function<Value(void* self)> get;
  /// Writes the field; false when the value's kind cannot be converted to the field's.
  std::function<bool(void* self, const Value& v)> set;
  /// Address of the field inside an instance (for lists and embedded plain objects).
  std::function<void*(void* self)> address;
};

struct OpInfo {
  std::string name;
  std::vector<FieldType> args;  ///< argument types; a message can reach operations of at most one argument
  bool isRoutine = false;       ///< the operation is a timed routine: invoking it starts the routine
  /// Runs the operation with `count` arguments; false when they do not convert to the argument types.
  std::function<bool(void* self, const Value* args, size_t count)> invoke;
};

/// Bits of the engine hooks a component class overrides, so that the frame loop calls only those.
enum Hook : uint32_t {
  kHookAwake = 1, kHookStart = 2, kHookUpdate = 4, kHookFixedUpdate = 8, kHookGUI = 16,
  kHookCollision = 32, kHookTrigger = 64, kHookPointerDown = 128,
};

struct TransparentHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct TypeInfo {
  std::string name;
  const std::type_info* cpp = nullptr;
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  uint32_t hooks = 0;
  std::function<Component*()> createComponent;  ///< for components
  std::vector<FieldInfo> fields;                 ///< own fields, in declaration order
  std::vector<OpInfo> ops;                       ///< own operations

  /// Field or operation by name, searching base classes too; null when there is none.
  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  /// This class or one derived from `other` (inline: every component lookup asks it).
  bool IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == other) return true;
    return false;
  }

  // Lookup tables over the whole class chain, built by Registry::Finalize().
  std::unordered_map<std::string, const FieldInfo*, TransparentHash, std::equal_to<>> fieldIndex;
  std::unordered_map<std::string, const OpInfo*, TransparentHash, std::equal_to<>> opIndex;
};

/// All registered classes of the process.
class Registry {
public:
  static Registry& Get();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& t) const;
  /// Builds the inherited lookup tables; called once after every class has been added.
  void Finalize();
  TypeInfo& Add(const std::type_info& t, std::string name);
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }
  /// Whether any class has an operation of that name (known once Finalize has run).
  bool HasOperation(std::string_view name) const { return opNames_.find(name) != opNames_.end(); }

private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*, TransparentHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_set<std::string, TransparentHash, std::equal_to<>> opNames_;
};

/// A class named its base before the base was registered: a fault of the registration order, reported on
/// standard error, and the process ends.
[[noreturn]] void RegisteredBeforeBase(const std::string& cls, const char* base);

template <class T>
const TypeInfo* TypeOf() { return Registry::Get().Find(typeid(T)); }
