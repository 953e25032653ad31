/*
 * Resolves text paths such as `HUD.Paused` or `@Hero.position.x` against the active scene, for
 * reading, writing and calling. Head finds the starting object or component and has Lex cut the
 * rest into segments; Step then replaces the current Place with the one a segment leads to. A
 * Place carries a value, its type and a setter, and an empty setter marks it read-only. Setters
 * for nested values call the setter of the value they came from, so a write to one number travels
 * back to the object that owns it. Failures return false and leave a message in `why`.
 */
#include "app/ConsolePath.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/Describe.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

// `index` has meaning for Index segments alone; `text` keeps the digits as typed, for error
// messages.
struct Segment {
  enum Type { Member, Index, Class } type;
  std::string text;
  long index = 0;
};

/// Splits the part after the head into `.member`, `[i]` and `:Class` segments.
bool Lex(std::string_view s, std::vector<Segment>& out, std::string& why) {
  // `.children[2]:HUD.Paused` becomes Member children, Index 2, Class HUD and Member Paused.
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '.' || c == ':') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != '.' && s[j] != ':' && s[j] != '[') ++j;
      // Catches two separators in a row as well as one at the end of the path.
      if (j == i + 1) { why = "empty member name"; return false; }
      out.push_back({c == '.' ? Segment::Member : Segment::Class, std::string(s.substr(i + 1, j - i - 1))});
      i = j;
    } else if (c == '[') {
      const size_t close = s.find(']', i);
      if (close == std::string_view::npos) { why = "missing ]"; return false; }
      const std::string digits(s.substr(i + 1, close - i - 1));
      char* end = nullptr;
      const long n = std::strtol(digits.c_str(), &end, 10);
      // The empty case needs its own test, since strtol on "" also leaves `end` at the terminator.
      // A negative number passes here and is left for the later steps to judge.
      if (digits.empty() || *end) { why = "bad index [" + digits + "]"; return false; }
      out.push_back({Segment::Index, digits, n});
      i = close + 1;
    } else {
      why = std::string("unexpected '") + c + "'";
      return false;
    }
  }
  return true;
}

GameObject* FindNamed(std::string_view name) {
  // An active object wins wherever it stands in the list; the first inactive match is the
  // fallback, so hidden panels can still be reached by name.
  GameObject* inactive = nullptr;
  for (const auto& o : Scenes::Active().objects()) {
    if (!o->alive() || o->name != name) continue;
    if (o->activeInHierarchy()) return o.get();
    if (!inactive) inactive = o.get();
  }
  return inactive;
}

// No setter: a path can pass through a scene object but cannot assign another one in its place.
Place ObjectPlace(GameObject* go) { return {Value(go), FieldType{Kind::Object}, nullptr}; }

Place ComponentPlace(Component* c) {
  // The handle goes along with the pointer so that Step can tell whether the component still
  // exists before using it.
  return {Value(InstanceRef{static_cast<void*>(c), c->type(), c->handle()}), FieldType{Kind::Component, c->type()->cpp}, nullptr};
}

Place VecPlace(Vector3 v, std::function<void(Vector3)> set) {
  return {Value(v), FieldType{Kind::Vec3}, [set](const Value& x) {
            // A value of another kind is refused by returning false, without touching the object.
            if (x.kind() != Kind::Vec3) return false;
            set(x.asVec3());
            return true;
          }};
}

/// Members of the scene object itself.
bool ObjectMember(GameObject* go, const std::string& m, Place& out) {
  // The setters below hold this object's transform, strings or pointer directly, so a Place is
  // meant to be used while the object lives. `out` is written only on a match, which lets Step try
  // this and still report on the place it had.
  Transform& t = go->transform();
  if (m == "active") {
    out = {Value(go->activeSelf()), FieldType{Kind::Bool}, [go](const Value& v) {
             if (v.kind() != Kind::Bool) return false;
             go->SetActive(v.asBool());
             return true;
           }};
  } else if (m == "name" || m == "tag") {
    std::string* s = m == "name" ? &go->name : &go->tag;
    out = {Value(*s), FieldType{Kind::String}, [s](const Value& v) {
             if (v.kind() != Kind::String) return false;
             *s = v.asString();
             return true;
           }};
  } else if (m == "position") {
    out = VecPlace(t.position(), [&t](Vector3 v) { t.setPosition(v); });
  } else if (m == "localPosition") {
    out = VecPlace(t.localPosition(), [&t](Vector3 v) { t.setLocalPosition(v); });
  } else if (m == "eulerAngles") {
    out = VecPlace(t.eulerAngles(), [&t](Vector3 v) { t.setEulerAngles(v); });
  } else if (m == "localEulerAngles") {
    out = VecPlace(t.localEulerAngles(), [&t](Vector3 v) { t.setLocalEulerAngles(v); });
  } else if (m == "localScale") {
    out = VecPlace(t.localScale(), [&t](Vector3 v) { t.setLocalScale(v); });
  } else if (m == "rotation") {
    out = {Value(t.rotation()), FieldType{Kind::Quat}, [&t](const Value& v) {
             if (v.kind() != Kind::Quat) return false;
             t.setRotation(v.asQuat());
             return true;
           }};
  } else if (m == "childCount") {
    // The count follows from the hierarchy, hence no setter.
    out = {Value(t.childCount()), FieldType{Kind::Int}, nullptr};
  } else {
    return false;
  }
  return true;
}

/// The x/y/z/w (or r/g/b/a) of a vector value, written back through the parent's setter.
bool VectorMember(const Place& cur, const std::string& m, Place& out) {
  static const char* xyzw = "xyzw";
  static const char* rgba = "rgba";
  // Component names are one letter long; anything longer is left for the caller to report.
  if (m.size() != 1) return false;
  const char* hit = nullptr;
  int idx = -1;
  // Both alphabets map to positions 0 to 3, so `.r` on a vector reads x and `.x` on a colour reads
  // red.
  if ((hit = std::strchr(xyzw, m[0]))) idx = int(hit - xyzw);
  else if ((hit = std::strchr(rgba, m[0]))) idx = int(hit - rgba);
  if (idx < 0) return false;
  float comps[4] = {0, 0, 0, 0};
  int n = 0;
  const Value& v = cur.value;
  switch (v.kind()) {
    case Kind::Vec2: comps[0] = v.asVec2().x; comps[1] = v.asVec2().y; n = 2; break;
    case Kind::Vec3: comps[0] = v.asVec3().x; comps[1] = v.asVec3().y; comps[2] = v.asVec3().z; n = 3; break;
    case Kind::Vec4: for (int i = 0; i < 4; ++i) comps[i] = v.asVec4()[i]; n = 4; break;
    case Kind::Quat: { Quaternion q = v.asQuat(); comps[0] = q.x; comps[1] = q.y; comps[2] = q.z; comps[3] = q.w; n = 4; break; }
    case Kind::Color: { Color c = v.asColor(); comps[0] = c.r; comps[1] = c.g; comps[2] = c.b; comps[3] = c.a; n = 4; break; }
    default: return false;
  }
  // Refuses a letter the value is too short for: `.z` is position 2, and a Vec2 has n = 2.
  if (idx >= n) return false;
  // Step passes the same Place as `cur` and `out`, so kind, setter and components must be copied
  // before `out.value` is overwritten. Reading them afterwards would describe the single float
  // instead of the vector.
  const Kind kind = v.kind();
  auto parentSet = cur.set;
  std::array<float, 4> all{comps[0], comps[1], comps[2], comps[3]};
  out.value = Value(double(comps[idx]));
  out.type = FieldType{Kind::Float};
  if (parentSet)
    out.set = [parentSet, kind, all, idx](const Value& x) mutable {
      if (x.kind() != Kind::Float && x.kind() != Kind::Int) return false;
      // The other components are those read when the path was resolved. Setting y to 5 on (1, 2,
      // 3) hands (1, 5, 3) to the parent, even if x has changed in the meantime.
      all[idx] = float(x.asFloat());
      switch (kind) {
        case Kind::Vec2: return parentSet(Value(Vector2(all[0], all[1])));
        case Kind::Vec3: return parentSet(Value(Vector3(all[0], all[1], all[2])));
        case Kind::Vec4: return parentSet(Value(Vector4(all[0], all[1], all[2], all[3])));
        // The constructor takes w first, while `all` keeps it last to match the letters xyzw.
        case Kind::Quat: return parentSet(Value(Quaternion(all[3], all[0], all[1], all[2])));
        default: return parentSet(Value(Color(all[0], all[1], all[2], all[3])));
      }
    };
  return true;
}

bool FieldPlace(void* self, const TypeInfo* type, const std::string& m, Place& out) {
  const FieldInfo* f = type->FindField(m);
  if (!f) return false;
  out.value = f->get(self);
  out.type = f->type;
  auto setter = f->set;
  // The setter keeps the raw `self`, so the instance has to outlive the Place.
  out.set = [setter, self](const Value& v) { return setter(self, v); };
  return true;
}

bool Step(Place& cur, const std::vector<Segment>& segs, size_t& i, std::string& why) {
  // Handles the segment at `i`, and `i` is a reference because `children[2]` uses up two segments
  // in one call. The kind of the current value decides which segments make sense.
  const Segment& s = segs[i];
  const Kind k = cur.value.kind();
  // Stops a path that runs through an unset reference before a pointer is taken from it.
  if (k == Kind::None) { why = "null has no member " + s.text; return false; }

  if (k == Kind::Object) {
    GameObject* go = cur.value.asObject();
    if (s.type == Segment::Class) {
      const TypeInfo* t = Registry::Get().Find(s.text);
      if (!t) { why = "unknown class " + s.text; return false; }
      Component* c = go->GetComponent(t);
      if (!c) { why = "@" + go->name + " has no " + s.text; return false; }
      cur = ComponentPlace(c);
      return true;
    }
    if (s.type == Segment::Member && s.text == "children") {
      if (i + 1 >= segs.size() || segs[i + 1].type != Segment::Index) { why = "children needs an index"; return false; }
      // The increment moves on to the index segment, so the caller's loop continues after it.
      Transform* child = go->transform().GetChild(int(segs[++i].index));
      if (!child) { why = "no child " + segs[i].text + " of @" + go->name; return false; }
      cur = ObjectPlace(&child->gameObject());
      return true;
    }
    if (s.type == Segment::Member && ObjectMember(go, s.text, cur)) return true;
    why = "unknown member " + s.text + " of a scene object";
    return false;
  }

  if (k == Kind::Component || k == Kind::Plain) {
    const InstanceRef inst = cur.value.asInstance();
    // The handle is resolved before the pointer is used, because a component may have been
    // destroyed since the reference was stored. Plain instances get no such test.
    if (k == Kind::Component && !Object::Resolve(inst.handle)) { why = "the component is gone"; return false; }
    Component* comp = k == Kind::Component ? static_cast<Component*>(inst.ptr) : nullptr;
    if (s.type == Segment::Class && comp) {
      cur = ObjectPlace(&comp->gameObject());
      // `:Class` after a component means a sibling on the same scene object. The same segment is
      // run again from that object, where the branch above handles it, so the recursion goes one
      // level deep.
      return Step(cur, segs, i, why);
    }
    if (s.type != Segment::Member) { why = "unexpected " + s.text; return false; }
    // Registered fields come first, then `enabled` and `gameObject`, then the members of the scene
    // object. A registered field called `position` would therefore hide the transform's, while
    // `HUD.active` falls through to the object if HUD registers no such field.
    if (FieldPlace(inst.ptr, inst.type, s.text, cur)) return true;
    if (comp) {
      if (s.text == "enabled") {
        cur = {Value(comp->enabled), FieldType{Kind::Bool}, [comp](const Value& v) {
                 if (v.kind() != Kind::Bool) return false;
                 comp->enabled = v.asBool();
                 return true;
               }};
        return true;
      }
      if (s.text == "gameObject") { cur = ObjectPlace(&comp->gameObject()); return true; }
      if (ObjectMember(&comp->gameObject(), s.text, cur)) return true;
    }
    why = "unknown member " + s.text + " of " + inst.type->name;
    return false;
  }

  if (k == Kind::List) {
    const ListRef l = cur.value.asList();
    if (s.type == Segment::Member && s.text == "count") {
      cur = {Value(int64_t(l.ops->size(l.list))), FieldType{Kind::Int}, nullptr};
      return true;
    }
    if (s.type == Segment::Index) {
      const size_t idx = size_t(s.index);
      // The sign is tested on the original number, since a negative one turns into a huge value in
      // `idx`.
      if (s.index < 0 || idx >= l.ops->size(l.list)) { why = "index " + s.text + " out of range"; return false; }
      // The setter remembers the position and not the element, so after the list changes it would
      // write to whatever stands there.
      cur = {l.ops->get(l.list, idx), l.ops->element, [l, idx](const Value& v) { return l.ops->set(l.list, idx, v); }};
      return true;
    }
    why = "a list takes .count or [i]";
    return false;
  }

  // What is left are simple values, and of those just vectors, quaternions and colours have
  // members.
  if (s.type == Segment::Member && VectorMember(cur, s.text, cur)) return true;
  why = "unknown member " + s.text;
  return false;
}

}  // namespace

Component* FindFirstComponent(const TypeInfo* type) {
  // IsA lets a derived class answer for its base. As in FindNamed, a component on an active object
  // is preferred and the first one on an inactive object is the fallback; the component's own
  // `enabled` flag plays no part.
  Component* inactive = nullptr;
  for (const auto& o : Scenes::Active().objects()) {
    if (!o->alive()) continue;
    for (const auto& c : o->components()) {
      if (!c->alive() || !c->type()->IsA(type)) continue;
      if (o->activeInHierarchy()) return c.get();
      if (!inactive) inactive = c.get();
    }
  }
  return inactive;
}

/// Splits off the head (`@Object` or `Class`) and lexes the rest.
static bool Head(std::string_view path, Place& cur, std::vector<Segment>& segs, std::string& why) {
  size_t restAt;
  if (!path.empty() && path[0] == '@') {
    std::string name;
    size_t i = 1;
    // Quotes allow names that contain separators, as in `@"Car 1.5".active`; without them the name
    // would end at the dot. A backslash takes the next character literally, so a name can hold a
    // quote too.
    if (i < path.size() && path[i] == '"') {
      ++i;
      while (i < path.size() && path[i] != '"') {
        if (path[i] == '\\' && i + 1 < path.size()) ++i;
        name += path[i++];
      }
      if (i >= path.size()) { why = "unterminated quote"; return false; }
      ++i;
    } else {
      while (i < path.size() && path[i] != '.' && path[i] != ':' && path[i] != '[') name += path[i++];
    }
    restAt = i;
    GameObject* go = FindNamed(name);
    if (!go) { why = "no scene object named " + name; return false; }
    cur = ObjectPlace(go);
  } else {
    size_t i = 0;
    while (i < path.size() && path[i] != '.' && path[i] != ':' && path[i] != '[') ++i;
    const std::string cls(path.substr(0, i));
    const TypeInfo* t = Registry::Get().Find(cls);
    if (!t) { why = "unknown class " + cls; return false; }
    // Registered classes that are not components have no instance in the scene to start from.
    if (!t->isComponent) { why = cls + " is not a component class"; return false; }
    Component* c = FindFirstComponent(t);
    if (!c) { why = "no " + cls + " in the loaded scene"; return false; }
    cur = ComponentPlace(c);
    restAt = i;
  }
  return Lex(path.substr(restAt), segs, why);
}

bool ResolvePath(std::string_view path, Place& out, std::string& why) {
  std::vector<Segment> segs;
  // On failure `out` may already hold a place partway along the path, so use it only when this
  // returns true.
  if (!Head(path, out, segs, why)) return false;
  for (size_t i = 0; i < segs.size(); ++i)
    if (!Step(out, segs, i, why)) return false;
  return true;
}

bool ResolveOperation(std::string_view path, InstanceRef& target, const OpInfo*& op, std::string& why) {
  std::vector<Segment> segs;
  Place cur;
  if (!Head(path, cur, segs, why)) return false;
  // The last segment names the operation and is taken off before the walk. `HUD.PauseGame` leaves
  // no segments, so the target is the HUD component itself.
  if (segs.empty() || segs.back().type != Segment::Member) { why = "no operation named"; return false; }
  const std::string opName = segs.back().text;
  segs.pop_back();
  for (size_t i = 0; i < segs.size(); ++i)
    if (!Step(cur, segs, i, why)) return false;
  const Kind k = cur.value.kind();
  // A path that ends at a scene object is refused: `@Panel.PauseGame` fails, while
  // `@Panel:HUD.PauseGame` names the component that has the operation.
  if (k != Kind::Component && k != Kind::Plain) { why = "operations belong to components and registered objects"; return false; }
  target = cur.value.asInstance();
  op = target.type->FindOp(opName);
  if (!op) { why = "unknown operation " + opName + " of " + target.type->name; return false; }
  return true;
}
