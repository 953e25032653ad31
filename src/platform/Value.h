#pragma once
/// A small tagged value used only at the edges: scene files, messages, UI bindings, tween callbacks and the
/// scenario console. Game code passes typed values; a `Value` is built when an operation is reached by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Math.h"
#include "platform/Object.h"

class GameObject;
struct TypeInfo;
struct ListOps;

/// The kinds a reflected field, an operation argument or a value can have.
enum class Kind : uint8_t {
  None, Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Color, Rect,
  Object,     ///< a scene object (weak)
  Component,  ///< a component of a registered class (weak)
  Plain,      ///< a registered plain object, owned by its field
  List,       ///< a list of one of the kinds above
  Asset,      ///< a texture, clip, material, … from the asset library, by name
};

/// Reference to a list held by a field; `ops` knows its element type.
struct ListRef {
  void* list = nullptr;
  const ListOps* ops = nullptr;
};

/// Pointer to a registered plain object or component with its runtime type.
struct InstanceRef {
  void* ptr = nullptr;
  const TypeInfo* type = nullptr;
  Handle handle;  ///< set for components: the pointer is valid only while the handle resolves
};

/// Base of everything the asset library or a scene file provides by name (textures, clips, materials, …).
struct Asset {
  std::string name;
  virtual ~Asset() = default;
};

/// Pointer to an asset; `type` names its class ("Texture", "AudioClip", …).
struct AssetRef {
  const Asset* ptr = nullptr;
  const char* type = "";
};

class Value {
public:
  using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3, Vector4,
                               Quaternion, Color, Rect, Handle /*object*/, InstanceRef /*component or plain*/, ListRef,
                               AssetRef>;
  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(int64_t(i)) {}
  Value(int64_t i) : v_(i) {}
  Value(float f) : v_(double(f)) {}
  Value(double f) : v_(f) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Vector2 v) : v_(v) {}
  Value(Vector3 v) : v_(v) {}
  Value(Vector4 v) : v_(v) {}
  Value(Quaternion q) : v_(q) {}
  Value(Color c) : v_(c) {}
  Value(Rect r) : v_(r) {}
  Value(GameObject* go);
  Value(InstanceRef r) : v_(r) {}
  Value(ListRef l) : v_(l) {}
  Value(AssetRef a) : v_(a) {}

  Kind kind() const;
  bool isNone() const { return v_.index() == 0; }
  /// Numeric reads accept any of bool, int and float.
  bool asBool() const;
  int64_t asInt() const;
  double asFloat() const;
  const std::string& asString() const;
  Vector2 asVec2() const { return get<Vector2>(); }
  Vector3 asVec3() const { return get<Vector3>(); }
  Vector4 asVec4() const { return get<Vector4>(); }
  Quaternion asQuat() const { return get<Quaternion>(); }
  Color asColor() const { return get<Color>(); }
  Rect asRect() const { return get<Rect>(); }
  /// The scene object held (null when none, destroyed, or another kind).
  GameObject* asObject() const;
  InstanceRef asInstance() const { return get<InstanceRef>(); }
  ListRef asList() const { return get<ListRef>(); }
  AssetRef asAsset() const { return get<AssetRef>(); }

  /// Printed form of the console: `%.9g` floats, quoted strings, `@Name` objects, `null`.
  std::string ToString() const;
  const Storage& storage() const { return v_; }

private:
  template <class T>
  T get() const {
    const T* p = std::get_if<T>(&v_);
    return p ? *p : T{};
  }
  Storage v_;
};
