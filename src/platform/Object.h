#pragma once
/// Scene objects and components are `Object`s: each holds a generational handle, and `Ref<T>` is a weak
/// reference through that handle that reads as null once the object is destroyed (never dangles).
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

struct Handle {
  uint32_t index = 0;       ///< slot in the handle table; 0 is never used
  uint32_t generation = 0;  ///< bumped when the slot is freed
  constexpr bool operator==(const Handle&) const = default;
};

class Object;

namespace handles {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
/// One table for the whole process; objects live on the main thread only.
struct Table {
  std::vector<Slot> slots{1};  // slot 0 stays empty so that a default handle never resolves
  std::vector<uint32_t> free;
  Table();
};
/// Inline, with the table: a reference is read many times a frame.
inline Table& Get() {
  static Table table;
  return table;
}
}  // namespace handles

class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }
  /// False from the moment the object was destroyed (its memory may live on until the end of the frame).
  bool alive() const { return alive_; }
  /// Makes every reference to this object read as null from now on.
  void Kill();

  /// The live object behind a handle, or null.
  static Object* Resolve(Handle h);
  /// Objects constructed and not yet destroyed, across every scene (for leak checks of long runs).
  static size_t LiveCount();

private:
  Handle handle_;
  bool alive_ = true;
};

inline Object* Object::Resolve(Handle h) {
  const handles::Table& t = handles::Get();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const handles::Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

/// Weak reference to a scene object or component.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : h_(o.handle()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(h_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  Handle handle() const { return h_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
  Handle h_;
};
