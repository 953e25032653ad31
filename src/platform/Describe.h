/*
 * Turns C++ members into type-erased table entries that can be read, written and called through
 * `Value`. RegisterClass creates the TypeInfo and hands a TypeBuilder to the class's Reflect, and
 * each builder call appends one field or operation. The stored lambdas take the object as `void*`,
 * cast it back with Self and convert through FieldTraits, where To reads and From writes. From
 * returns false for a kind it does not take, and that refusal travels back to the caller. A base
 * class must be registered before the classes that name it.
 */
#pragma once
/// How a class describes itself to the reflection table. Each registered class has one static
/// `Reflect(TypeBuilder<Self>&)` that lists its fields and operations by name:
///
///   void World::Reflect(TypeBuilder<World>& t) {
///     t.field("MinSpeed", &World::MinSpeed).field("Hero", &World::Hero).op("CarCrash", &World::CarCrash);
///   }
///
/// The conversions between C++ members and `Value`s are derived from the member types here.
#include <concepts>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

/// Specialised by every asset class: `static constexpr const char* name` and `static const T* Find(name)`.
template <class T>
struct AssetTraits;

// Holds only where a specialisation of AssetTraits is visible, because the primary template is
// never defined.
template <class T>
concept AssetType = requires { AssetTraits<T>::name; };

// Left undefined on purpose of the `requires` tests in `field`: a member type without a
// specialisation fails them and is treated as an embedded plain object.
template <class T>
struct FieldTraits;

namespace detail {
// A function without state, so its address can sit in a FieldType and look up an asset by name
// where T is not known.
template <class T>
AssetRef FindAsset(std::string_view n) {
  return {AssetTraits<T>::Find(n), AssetTraits<T>::name};
}
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
// Lets `field` present a unique_ptr member as the object it owns.
template <class T>
struct IsUniquePtr : std::false_type {};
template <class E>
struct IsUniquePtr<std::unique_ptr<E>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class E>
struct IsRef<Ref<E>> : std::true_type {};

inline bool IsNumber(const Value& v) { return v.kind() == Kind::Int || v.kind() == Kind::Float || v.kind() == Kind::Bool; }

// For a polymorphic P the entry of the object's actual class is preferred, and the entry of P
// serves when that class is not registered. A null pointer gives an empty reference. The handle
// stays empty, so nothing tells a holder of this reference that the object has died; it must not
// be kept longer than the object.
template <class P>
InstanceRef PlainInstance(P* p) {
  if (!p) return {};
  const TypeInfo* t = nullptr;
  if constexpr (std::is_polymorphic_v<P>) t = Registry::Get().Find(typeid(*p));
  if (!t) t = TypeOf<P>();
  return {const_cast<void*>(static_cast<const void*>(p)), t, {}};
}
}  // namespace detail

// `Check` and `Read` are expressions over the parameter `v` of From. `out` is assigned only after
// the check passes, so a refused value leaves the member as it was.
#define TH_SIMPLE_TRAITS(CppType, KindName, Check, Read)                        \
  template <>                                                                    \
  struct FieldTraits<CppType> {                                                  \
    static FieldType Type() { return {Kind::KindName}; }                         \
    static Value To(const CppType& v) { return Value(v); }                       \
    static bool From(const Value& v, CppType& out) {                             \
      if (!(Check)) return false;                                                \
      out = Read;                                                                \
      return true;                                                               \
    }                                                                            \
  };
// The checks decide which kinds convert. A float member takes an Int value, but an int member
// refuses a Float one, so 2.5 is not cut to 2. A Vector2 takes a Vec3 and drops z, and Color and
// Rect take a Vec4 part by part.
TH_SIMPLE_TRAITS(bool, Bool, v.kind() == Kind::Bool || v.kind() == Kind::Int, v.asBool())
TH_SIMPLE_TRAITS(int, Int, v.kind() == Kind::Int || v.kind() == Kind::Bool, int(v.asInt()))
TH_SIMPLE_TRAITS(int64_t, Int, v.kind() == Kind::Int, v.asInt())
TH_SIMPLE_TRAITS(float, Float, detail::IsNumber(v), float(v.asFloat()))
TH_SIMPLE_TRAITS(double, Float, detail::IsNumber(v), v.asFloat())
TH_SIMPLE_TRAITS(std::string, String, v.kind() == Kind::String, v.asString())
TH_SIMPLE_TRAITS(Vector2, Vec2, v.kind() == Kind::Vec2 || v.kind() == Kind::Vec3, v.kind() == Kind::Vec2 ? v.asVec2() : Vector2(v.asVec3()))
TH_SIMPLE_TRAITS(Vector3, Vec3, v.kind() == Kind::Vec3, v.asVec3())
TH_SIMPLE_TRAITS(Vector4, Vec4, v.kind() == Kind::Vec4, v.asVec4())
TH_SIMPLE_TRAITS(Quaternion, Quat, v.kind() == Kind::Quat, v.asQuat())
TH_SIMPLE_TRAITS(Color, Color, v.kind() == Kind::Color || v.kind() == Kind::Vec4, v.kind() == Kind::Color ? v.asColor() : Color(v.asVec4().x, v.asVec4().y, v.asVec4().z, v.asVec4().w))
TH_SIMPLE_TRAITS(Rect, Rect, v.kind() == Kind::Rect || v.kind() == Kind::Vec4, v.kind() == Kind::Rect ? v.asRect() : Rect(v.asVec4().x, v.asVec4().y, v.asVec4().z, v.asVec4().w))
#undef TH_SIMPLE_TRAITS

/// A weak reference to a scene object.
template <>
struct FieldTraits<Ref<GameObject>> {
  static FieldType Type() { return {Kind::Object}; }
  static Value To(const Ref<GameObject>& r) { return Value(r.get()); }
  // None clears the reference, and a component stands for the object it sits on. A handle that
  // resolves to nothing writes null and still counts as success; other kinds are refused with
  // `out` untouched.
  static bool From(const Value& v, Ref<GameObject>& out) {
    if (v.isNone()) { out = nullptr; return true; }
    if (v.kind() == Kind::Component) {
      const InstanceRef i = v.asInstance();
      Component* c = static_cast<Component*>(Object::Resolve(i.handle));
      out = c ? &c->gameObject() : nullptr;
      return true;
    }
    if (v.kind() != Kind::Object) return false;
    out = v.asObject();
    return true;
  }
};

/// A scene object passed to an operation (messages such as "CarCrash" carry one).
template <>
struct FieldTraits<GameObject*> {
  static FieldType Type() { return {Kind::Object}; }
  static Value To(GameObject* g) { return Value(g); }
  static bool From(const Value& v, GameObject*& out) {
    // Goes through the weak reference's conversion so that an argument accepts the same values as
    // a field does.
    Ref<GameObject> r;
    if (!FieldTraits<Ref<GameObject>>::From(v, r)) return false;
    out = r.get();
    return true;
  }
};

/// A weak reference to a component; a scene object converts to its first component of that class.
template <class C>
  requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
  static FieldType Type() { return {Kind::Component, &typeid(C)}; }
  static Value To(const Ref<C>& r) {
    C* c = r.get();
    if (!c) return Value();
    // The pointer is stored as a `Component*` because Self casts it back from exactly that type.
    // The type is the component's own, which may be a class derived from C.
    return Value(InstanceRef{static_cast<Component*>(c), c->type(), c->handle()});
  }
  static bool From(const Value& v, Ref<C>& out) {
    if (v.isNone()) { out = nullptr; return true; }
    if (v.kind() == Kind::Object) {
      GameObject* go = v.asObject();
      out = go ? go->GetComponent<C>() : nullptr;
      return true;
    }
    if (v.kind() != Kind::Component) return false;
    Component* c = static_cast<Component*>(Object::Resolve(v.asInstance().handle));
    out = dynamic_cast<C*>(c);
    // A handle that resolves to nothing is accepted as null, while a live component of another
    // class is a refusal.
    return c == nullptr || out.get() != nullptr;
  }
};

/// A pointer to a library asset (never owned by the field).
template <AssetType A>
struct FieldTraits<const A*> {
  // Assets are matched by class name, so the type_info slot is null and the lookup function
  // travels along with the type.
  static FieldType Type() { return {Kind::Asset, nullptr, AssetTraits<A>::name, nullptr, &detail::FindAsset<A>}; }
  static Value To(const A* a) { return a ? Value(AssetRef{a, AssetTraits<A>::name}) : Value(); }
  static bool From(const Value& v, const A*& out) {
    if (v.isNone()) { out = nullptr; return true; }
    if (v.kind() != Kind::Asset) return false;
    // The value carries a base pointer, and the cast confirms that the asset really is an A;
    // another asset class makes the write fail.
    out = dynamic_cast<const A*>(v.asAsset().ptr);
    return out != nullptr;
  }
};

/// A template of the scene file, by prefab name.
template <>
struct FieldTraits<Template> {
  static AssetRef Find(std::string_view name);
  static FieldType Type() { return {Kind::Asset, nullptr, "Template", nullptr, &Find}; }
  static Value To(const Template& t);
  static bool From(const Value& v, Template& out);
};

// There is no From here, so `field` installs a setter that refuses: a list cannot be replaced as a
// whole, only resized or changed element by element through its ListOps.
template <class E>
struct FieldTraits<std::vector<E>> {
  // One static table per element type. Its address stays valid, which ListRef and the FieldType
  // below rely on, since both keep pointers into it. The lambdas must stay in the member order of
  // ListOps.
  static const ListOps* Ops() {
    static const ListOps ops{
        FieldTraits<E>::Type(),
        [](const void* l) { return static_cast<const std::vector<E>*>(l)->size(); },
        [](void* l, size_t i) -> Value {
          auto& v = *static_cast<std::vector<E>*>(l);
          // An index past the end reads as None, and the setter below answers false for it.
          if (i >= v.size()) return Value();
          if constexpr (requires(E& e) { FieldTraits<E>::To(e); }) return FieldTraits<E>::To(v[i]);
          else return Value(detail::PlainInstance(&v[i]));
        },
        [](void* l, size_t i, const Value& val) -> bool {
          auto& v = *static_cast<std::vector<E>*>(l);
          if constexpr (requires(E& e) { FieldTraits<E>::From(val, e); }) return i < v.size() && FieldTraits<E>::From(val, v[i]);
          else return false;
        },
        [](void* l, size_t n) { static_cast<std::vector<E>*>(l)->resize(n); },
    };
    return &ops;
  }
  static FieldType Type() { return {Kind::List, nullptr, "", &Ops()->element}; }
  // Refers to the live vector and copies nothing, so writes through the ops change the field
  // itself. The const_cast is needed because ListRef holds a mutable pointer.
  static Value To(const std::vector<E>& v) { return Value(ListRef{const_cast<std::vector<E>*>(&v), Ops()}); }
};

/// A registered plain object owned by the field (an embedded value or a unique_ptr).
template <class P>
struct PlainTraits {
  static FieldType Type() { return {Kind::Plain, &typeid(P)}; }
};

// Each call appends to the TypeInfo and returns the builder for chaining. Names are not compared
// with earlier ones.
template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Names the registered base class whose fields and operations this class inherits.
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    // Looked up at this moment, not later, so the RegisterClass call for B has to come first.
    info_.base = TypeOf<B>();
    // Without its base the class would silently lose the inherited members and matching.
    if (!info_.base) RegisteredBeforeBase(info_.name, typeid(B).name());
    return *this;
  }

  // C is deduced apart from T because the pointer to an inherited member has the type of the base
  // that declares it.
  template <class C, class M>
  TypeBuilder& field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.address = [member](void* self) -> void* { return &(Self(self)->*member); };
    if constexpr (detail::IsUniquePtr<M>::value) {
      using P = typename M::element_type;
      f.type = PlainTraits<P>::Type();
      f.get = [member](void* self) { return Value(detail::PlainInstance((Self(self)->*member).get())); };
      // The owned object can be reached and its own fields changed, but the pointer cannot be
      // replaced from outside.
      f.set = [](void*, const Value&) { return false; };
    } else if constexpr (requires { FieldTraits<M>::Type(); }) {
      f.type = FieldTraits<M>::Type();
      f.get = [member](void* self) { return FieldTraits<M>::To(Self(self)->*member); };
      if constexpr (requires(M& m, const Value& v) { FieldTraits<M>::From(v, m); })
        f.set = [member](void* self, const Value& v) { return FieldTraits<M>::From(v, Self(self)->*member); };
      else
        f.set = [](void*, const Value&) { return false; };
    } else {
      // Whatever is left must be a class. A scalar or enum without traits stops the build here
      // instead of becoming a field nobody can read.
      static_assert(std::is_class_v<M>, "field type has no reflection traits");
      f.type = PlainTraits<M>::Type();
      f.get = [member](void* self) { return Value(detail::PlainInstance(&(Self(self)->*member))); };
      f.set = [](void*, const Value&) { return false; };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A computed member: read through `get`, written through `set` (engine members such as
  /// `AudioSource.isPlaying` or `Slider.value`).
  template <class V, class G, class S>
  TypeBuilder& property(const char* name, G get, S set) {
    // `address` is left unset, because a computed member has no storage to point at.
    FieldInfo f;
    f.name = name;
    f.type = FieldTraits<V>::Type();
    f.get = [get](void* self) { return FieldTraits<V>::To(get(*Self(self))); };
    f.set = [set](void* self, const Value& v) {
      // The value is converted into a temporary first, so the setter runs only with a value of the
      // right type.
      V value{};
      if (!FieldTraits<V>::From(v, value)) return false;
      set(*Self(self), value);
      return true;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// A computed member that cannot be written.
  template <class V, class G>
  TypeBuilder& readonly(const char* name, G get) {
    FieldInfo f;
    f.name = name;
    f.type = FieldTraits<V>::Type();
    f.get = [get](void* self) { return FieldTraits<V>::To(get(*Self(self))); };
    f.set = [](void*, const Value&) { return false; };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// An operation (a message reaches those of at most one argument); a member returning `Routine` is a
  /// timed routine, and invoking it starts the routine.
  template <class C, class R, class... A>
  TypeBuilder& op(const char* name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    // Wrapping the member pointer in a lambda over `T*` lets const and non-const operations share
    // one path through `call`.
    return call<R, A...>(name, [fn](T* s, A... a) -> R { return (s->*fn)(a...); });
  }
  template <class C, class R, class... A>
  TypeBuilder& op(const char* name, R (C::*fn)(A...) const) {
    static_assert(std::is_base_of_v<C, T>);
    return call<R, A...>(name, [fn](T* s, A... a) -> R { return (s->*fn)(a...); });
  }

private:
  // A component arrives as a `Component*` behind the `void*`, so it must be cast to that type
  // before going down to T. Casting straight to T would give a wrong address when Component is not
  // at the start of the object. Plain objects are expected to arrive as a `T*`.
  static T* Self(void* self) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(self));
    else return static_cast<T*>(self);
  }
  template <class R, class... A, class F>
  TypeBuilder& call(const char* name, F invoke) {
    OpInfo o;
    o.name = name;
    o.isRoutine = std::is_same_v<R, Routine>;
    // Argument types lose const and reference, so a `const std::string&` parameter is converted
    // into a std::string held for the call.
    o.args = {FieldTraits<std::remove_cvref_t<A>>::Type()...};
    o.invoke = [invoke](void* self, const Value* args, size_t count) -> bool {
      // The count must match exactly, as default arguments are not part of a member function's
      // type.
      if (count != sizeof...(A)) return false;
      return Apply<R, std::remove_cvref_t<A>...>(invoke, self, args, std::index_sequence_for<A...>{});
    };
    info_.ops.push_back(std::move(o));
    return *this;
  }
  template <class R, class... A, class F, size_t... I>
  static bool Apply(F& invoke, void* self, const Value* args, std::index_sequence<I...>) {
    std::tuple<A...> converted{};
    // Converts from left to right and stops at the first refusal, so the operation runs with every
    // argument converted or not at all. Passing a component to an operation that takes a
    // `GameObject*` calls it with that component's object.
    if (!(FieldTraits<A>::From(args[I], std::get<I>(converted)) && ...)) return false;
    if constexpr (std::is_void_v<R>) invoke(Self(self), std::get<I>(converted)...);
    else Finish<R>(self, invoke(Self(self), std::get<I>(converted)...));
    return true;
  }
  // A returned Routine is started on the component that produced it; any other result is dropped.
  template <class R, class V>
  static void Finish(void* self, V&& result) {
    if constexpr (std::is_same_v<R, Routine>) {
      static_assert(std::is_base_of_v<Component, T>, "only components run timed routines");
      Self(self)->StartCoroutine(std::forward<V>(result));
    }
  }
  TypeInfo& info_;
};

/// Adds class T under `name`; T::Reflect fills in its fields and operations.
template <class T>
void RegisterClass(const char* name) {
  TypeInfo& info = Registry::Get().Add(typeid(T), name);
  if constexpr (std::is_base_of_v<Component, T>) {
    info.isComponent = true;
    info.hooks = HookMaskOf<T>();
    // An abstract class, or one without a default constructor, is registered but gets no factory.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.createComponent = [] { return static_cast<Component*>(new T()); };
  }
  // A class that only inherits Reflect does not pass this test, because the inherited one takes a
  // TypeBuilder of the base. It is then registered without fields, operations or a base link.
  if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
  }
}
