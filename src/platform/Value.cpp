/*
 * Stores and reads back a tagged value: the variant's active alternative decides the kind, and a
 * reader that finds another kind returns a zero, empty or null default instead of failing. Numbers
 * convert among bool, int and float, but strings are not parsed. Scene objects are kept as handles
 * and resolved at each read, so a destroyed one reads as null. Printing switches on the kind and
 * recurses into list elements.
 */
#include "platform/Value.h"

#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Reflection.h"

Value::Value(GameObject* go) {
  // Null becomes the empty value, of kind None; an object destroyed later keeps kind Object but
  // resolves to null.
  if (go) v_ = go->handle();
  else v_ = std::monostate{};
}

Kind Value::kind() const {
  // Indexed by the variant's alternative, so the order must follow `Storage` exactly; a new
  // alternative needs its entry at the same position.
  static constexpr Kind kinds[] = {Kind::None, Kind::Bool, Kind::Int, Kind::Float, Kind::String, Kind::Vec2,
                                   Kind::Vec3, Kind::Vec4, Kind::Quat, Kind::Color, Kind::Rect, Kind::Object,
                                   Kind::Component, Kind::List, Kind::Asset};
  Kind k = kinds[v_.index()];
  // Components and plain objects share `InstanceRef`, and the runtime type tells them apart. A
  // reference without pointer or type counts as None, so `ToString` does not meet a null type.
  if (k == Kind::Component) {
    const InstanceRef& i = std::get<InstanceRef>(v_);
    if (!i.ptr || !i.type) return Kind::None;
    if (!i.type->isComponent) k = Kind::Plain;
  }
  return k;
}

bool Value::asBool() const {
  if (auto b = std::get_if<bool>(&v_)) return *b;
  if (auto i = std::get_if<int64_t>(&v_)) return *i != 0;
  if (auto f = std::get_if<double>(&v_)) return *f != 0;
  return false;
}

int64_t Value::asInt() const {
  if (auto i = std::get_if<int64_t>(&v_)) return *i;
  if (auto b = std::get_if<bool>(&v_)) return *b;
  // Truncates toward zero: 2.9 gives 2 and −2.9 gives −2, while `asBool` reads 0.5 as true.
  if (auto f = std::get_if<double>(&v_)) return int64_t(*f);
  return 0;
}

double Value::asFloat() const {
  if (auto f = std::get_if<double>(&v_)) return *f;
  if (auto i = std::get_if<int64_t>(&v_)) return double(*i);
  if (auto b = std::get_if<bool>(&v_)) return *b;
  return 0;
}

const std::string& Value::asString() const {
  // Static, because the returned reference must outlive the call.
  static const std::string empty;
  auto s = std::get_if<std::string>(&v_);
  return s ? *s : empty;
}

GameObject* Value::asObject() const {
  auto h = std::get_if<Handle>(&v_);
  return h ? static_cast<GameObject*>(Object::Resolve(*h)) : nullptr;
}

static std::string Fmt(double f) {
  char buf[64];
  // Nine significant digits are enough to restore a float; 0.1f, widened to double, prints as
  // 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", f);
  return buf;
}

static std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') { out += "\\n"; continue; }
    out += c;
  }
  return out + "\"";
}

std::string Value::ToString() const {
  switch (kind()) {
    case Kind::None: return "null";
    case Kind::Bool: return asBool() ? "true" : "false";
    case Kind::Int: return std::to_string(asInt());
    case Kind::Float: return Fmt(asFloat());
    case Kind::String: return Quote(asString());
    case Kind::Vec2: return Fmt(asVec2().x) + " " + Fmt(asVec2().y);
    case Kind::Vec3: return Fmt(asVec3().x) + " " + Fmt(asVec3().y) + " " + Fmt(asVec3().z);
    case Kind::Vec4: return Fmt(asVec4().x) + " " + Fmt(asVec4().y) + " " + Fmt(asVec4().z) + " " + Fmt(asVec4().w);
    case Kind::Quat: { Quaternion q = asQuat(); return Fmt(q.x) + " " + Fmt(q.y) + " " + Fmt(q.z) + " " + Fmt(q.w); }
    case Kind::Color: { Color c = asColor(); return Fmt(c.r) + " " + Fmt(c.g) + " " + Fmt(c.b) + " " + Fmt(c.a); }
    case Kind::Rect: { Rect r = asRect(); return Fmt(r.x) + " " + Fmt(r.y) + " " + Fmt(r.width) + " " + Fmt(r.height); }
    case Kind::Object: { GameObject* g = asObject(); return g ? "@" + g->name : "null"; }
    case Kind::Component: {
      const InstanceRef i = asInstance();
      // Goes through the handle, since the stored pointer may outlive its component; a dead one
      // prints null.
      Object* o = Object::Resolve(i.handle);
      return o ? "@" + static_cast<Component*>(o)->gameObject().name + ":" + i.type->name : "null";
    }
    case Kind::Plain: return asInstance().ptr ? "<" + asInstance().type->name + ">" : "null";
    case Kind::List: {
      const ListRef l = asList();
      std::string out = "[";
      const size_t n = l.ops->size(l.list);
      for (size_t i = 0; i < n; ++i) out += (i ? ", " : "") + l.ops->get(l.list, i).ToString();
      return out + "]";
    }
    case Kind::Asset: return asAsset().ptr ? Quote(asAsset().ptr->name) : "null";
  }
  return "null";
}
