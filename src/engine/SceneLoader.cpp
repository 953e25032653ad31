/*
 * Builds live scene objects from parsed descriptions in two passes. The first creates objects and
 * components and queues a pointer to each component's JSON fields; the second writes those fields,
 * so that a field may name an object created after its own. Between the passes a scene build also
 * attaches roots to their parents and applies the extensions, while cloning a template needs
 * neither. The first error stops the build and reaches the caller as a null result with the reason
 * in its string. During the second pass a file-wide pointer names the scene in which template
 * names are looked up.
 */
#include "engine/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/Describe.h"
#include "platform/Settings.h"

namespace {

using json = nlohmann::json;

// A component waiting for the second pass. `fields` points into the description and is no copy, so
// the description must stay alive until ApplyPending has run.
struct Pending {
  Component* component;
  const json* fields;
};

struct Builder {
  Scene& scene;
  std::string source;  // file name for errors
  std::string& error;
  std::vector<Pending> pending;

  bool Fail(const std::string& why) {
    error = source + ": " + why;
    return false;
  }

  // Makes one copy of the description, ignoring its `count`. Children go through CreateAll
  // instead, so a child's own `count` and `step` do apply.
  GameObject* Create(const ObjectDesc& d, Transform* parent, Vector3 offset) {
    GameObject* go = scene.Create(d.name);
    go->tag = d.tag;
    go->SetActive(d.active);
    if (parent) go->transform().SetParent(parent, false);
    go->transform().setLocalPosition(d.position + offset);
    go->transform().setLocalEulerAngles(d.euler);
    go->transform().setLocalScale(d.scale);
    AddComponents(go, d);
    for (const ObjectDesc& child : d.children) CreateAll(child, &go->transform());
    return go;
  }

  /// Adds the described components; when extending, a class the object already has gets the fields instead.
  void AddComponents(GameObject* go, const ObjectDesc& d, bool extending = false) {
    for (const ComponentDesc& c : d.components) {
      Component* comp = nullptr;
      if (extending)
        for (const auto& existing : go->components())
          if (existing->type() == c.type) comp = existing.get();
      if (!comp) comp = go->AddComponent(c.type);
      if (!comp) continue;
      const json& fields = c.fields.value();
      // `enabled` is set in the first pass; SetFields skips the name for components, so it needs
      // no registered field.
      if (fields.contains("enabled") && fields["enabled"].is_boolean()) comp->enabled = fields["enabled"].get<bool>();
      pending.push_back({comp, &fields});
    }
  }

  // Makes `count` copies, the i-th moved by i steps in the parent's space: position z 1, step z 3
  // and count 3 give z 1, 4 and 7. Returns the first copy, or null for a count below 1.
  GameObject* CreateAll(const ObjectDesc& d, Transform* parent) {
    GameObject* first = nullptr;
    for (int i = 0; i < d.count; ++i) {
      GameObject* go = Create(d, parent, d.step * float(i));
      if (!first) first = go;
    }
    return first;
  }

  // Replaces only a string that is `${key}` as a whole: "${lang}" has 7 characters, and substr(2,
  // 4) leaves "lang". A key inside longer text stays as written, as does "${}".
  static std::string Substitute(const std::string& s) {
    if (s.size() > 3 && s.rfind("${", 0) == 0 && s.back() == '}') return Settings::Get(s.substr(2, s.size() - 3));
    return s;
  }

  // Reads one JSON value strictly by the field's kind: a whole number passes for a Float, but 2.5
  // fails for an Int. `out` is written only on success; `what` names the field in errors.
  bool ToValue(const json& j, const FieldType& t, Value& out, const std::string& what) {
    auto numbers = [&](size_t n, float* dst) {
      if (!j.is_array() || j.size() != n) return false;
      for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        dst[i] = j[i].get<float>();
      }
      return true;
    };
    float f[4];
    switch (t.kind) {
      case Kind::Bool:
        if (!j.is_boolean()) return Fail(what + " must be true or false");
        out = j.get<bool>();
        return true;
      case Kind::Int:
        if (!j.is_number_integer()) return Fail(what + " must be a whole number");
        out = j.get<int64_t>();
        return true;
      case Kind::Float:
        if (!j.is_number()) return Fail(what + " must be a number");
        out = j.get<double>();
        return true;
      case Kind::String:
        if (!j.is_string()) return Fail(what + " must be a string");
        out = Substitute(j.get<std::string>());
        return true;
      case Kind::Vec2:
        if (!numbers(2, f)) return Fail(what + " must be two numbers");
        out = Vector2(f[0], f[1]);
        return true;
      case Kind::Vec3:
        if (!numbers(3, f)) return Fail(what + " must be three numbers");
        out = Vector3(f[0], f[1], f[2]);
        return true;
      case Kind::Vec4:
      case Kind::Color:
      case Kind::Rect:
      case Kind::Quat:
        if (!numbers(4, f)) {
          if (t.kind == Kind::Color && numbers(3, f)) f[3] = 1;
          else return Fail(what + " must be four numbers");
        }
        // Only a quaternion changes the order of the numbers: [a, b, c, d] becomes Quaternion(d,
        // a, b, c).
        if (t.kind == Kind::Color) out = Color(f[0], f[1], f[2], f[3]);
        else if (t.kind == Kind::Rect) out = Rect(f[0], f[1], f[2], f[3]);
        else if (t.kind == Kind::Quat) out = Quaternion(f[3], f[0], f[1], f[2]);
        else out = Vector4(f[0], f[1], f[2], f[3]);
        return true;
      case Kind::Object:
      case Kind::Component: {
        if (j.is_null()) { out = Value(); return true; }
        if (!j.is_string()) return Fail(what + " must be an object path");
        std::string path = j.get<std::string>();
        std::string cls;
        // Splits at the last colon: "HUD/Meter:Text" means component Text on object "HUD/Meter".
        // Without a colon the field's own class is looked for.
        if (const size_t colon = path.rfind(':'); colon != std::string::npos) {
          cls = path.substr(colon + 1);
          path = path.substr(0, colon);
        }
        GameObject* go = ResolveObjectPath(scene, path);
        if (!go) return Fail(what + ": no scene object \"" + path + "\"");
        if (t.kind == Kind::Object) { out = Value(go); return true; }
        const TypeInfo* want = cls.empty() ? t.cls() : Registry::Get().Find(cls);
        Component* c = go->GetComponent(want);
        if (!c) return Fail(what + ": \"" + path + "\" has no " + (want ? want->name : cls) + " component");
        out = Value(InstanceRef{static_cast<Component*>(c), c->type(), c->handle()});
        return true;
      }
      case Kind::Asset: {
        if (j.is_null()) { out = Value(); return true; }
        if (!j.is_string() || !t.findAsset) return Fail(what + " must be an asset name");
        const std::string name = Substitute(j.get<std::string>());
        const AssetRef a = t.findAsset(name);
        if (!a.ptr) return Fail(what + ": no " + std::string(t.asset) + " named \"" + name + "\"");
        out = Value(a);
        return true;
      }
      default:
        return Fail(what + " cannot be set from a scene file");
    }
  }

  // Replaces the list's contents. Elements are converted before the resize, so one that ToValue
  // refuses leaves the list untouched.
  bool SetList(const json& j, const FieldInfo& f, void* self, const std::string& what) {
    if (!j.is_array()) return Fail(what + " must be a list");
    const ListRef list = f.get(self).asList();
    const FieldType& et = list.ops->element;
    // Expand "Name*" into every object of that name.
    std::vector<Value> values;
    for (const json& e : j) {
      if ((et.kind == Kind::Object || et.kind == Kind::Component) && e.is_string()) {
        const std::string s = e.get<std::string>();
        if (!s.empty() && s.back() == '*') {
          const std::string name = s.substr(0, s.size() - 1);
          // One "Name*" entry can add several values or none. Objects lacking the wanted component
          // are passed over, and finding no match is no error.
          for (const auto& o : scene.objects()) {
            if (o->name != name) continue;
            if (et.kind == Kind::Object) values.emplace_back(o.get());
            else if (Component* c = o->GetComponent(et.cls())) values.emplace_back(InstanceRef{c, c->type(), c->handle()});
          }
          continue;
        }
      }
      // Plain elements are filled in place after the resize; this empty value only holds the
      // position. They never expand, so values[i] and j[i] still belong together below.
      if (et.kind == Kind::Plain) { values.emplace_back(); continue; }
      Value v;
      if (!ToValue(e, et, v, what + " element")) return false;
      values.push_back(std::move(v));
    }
    list.ops->resize(list.list, values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      if (et.kind == Kind::Plain) {
        const InstanceRef inst = list.ops->get(list.list, i).asInstance();
        if (!SetFields(inst.ptr, inst.type, j[i], what)) return false;
      } else if (!list.ops->set(list.list, i, values[i])) {
        return Fail(what + " element " + std::to_string(i) + " has the wrong kind");
      }
    }
    return true;
  }

  // Writes each JSON member into the field of that name, recursing into lists and nested objects;
  // a name the class lacks is an error. Fields written before a failure keep their new values,
  // which is why callers discard the scene or clone.
  bool SetFields(void* self, const TypeInfo* type, const json& fields, const std::string& owner) {
    if (!type) return Fail(owner + ": unregistered class");
    if (!fields.is_object()) return Fail(owner + " must be given as an object of fields");
    for (auto& [name, j] : fields.items()) {
      if (name == "enabled" && type->isComponent) continue;
      const FieldInfo* f = type->FindField(name);
      const std::string what = type->name + "." + name;
      if (!f) return Fail("unknown field \"" + name + "\" of " + type->name + " (on " + owner + ")");
      if (f->type.kind == Kind::List) {
        if (!SetList(j, *f, self, what)) return false;
      } else if (f->type.kind == Kind::Plain) {
        const InstanceRef inst = f->get(self).asInstance();
        if (!inst.ptr) return Fail(what + " holds no object to fill in");
        if (!SetFields(inst.ptr, inst.type, j, what)) return false;
      } else {
        Value v;
        if (!ToValue(j, f->type, v, what)) return false;
        if (!f->set(self, v)) return Fail(what + " cannot take that value");
      }
    }
    return true;
  }

  // Second pass, in queue order. An extension's entry comes after the object's own, so its value
  // wins where both name the same field.
  bool ApplyPending() {
    for (const Pending& p : pending)
      if (!SetFields(static_cast<void*>(p.component), p.component->type(), *p.fields, p.component->gameObject().name))
        return false;
    pending.clear();
    return true;
  }
};

}  // namespace

// Takes the first match in scene order, skipping objects that are no longer alive. A bare name
// matches at any depth, but in "Root/Child" the first part must name an object without a parent;
// if the child is not under it, the next root of that name is tried.
GameObject* ResolveObjectPath(const Scene& scene, std::string_view path) {
  if (const size_t hash = path.rfind('#'); hash != std::string_view::npos) {
    const std::string_view name = path.substr(0, hash);
    int k = 0;
    for (char c : path.substr(hash + 1)) {
      if (c < '0' || c > '9') return nullptr;
      k = k * 10 + (c - '0');
    }
    // The order of the tests matters: `k--` runs only for a live object of the right name. For
    // "Car#2" k goes 2, 1, 0, and the third Car is returned.
    for (const auto& o : scene.objects())
      if (o->alive() && o->name == name && k-- == 0) return o.get();
    return nullptr;
  }
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& o : scene.objects()) {
    if (!o->alive() || o->name != head) continue;
    if (slash == std::string_view::npos) return o.get();
    if (o->transform().parent()) continue;
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

namespace {
const Scene* g_building = nullptr;  // the scene whose prefabs a Template field names while it is built
}

AssetRef FieldTraits<Template>::Find(std::string_view name) {
  const Scene& s = g_building ? *g_building : Scenes::Active();
  return {s.FindTemplate(name), "Template"};
}
Value FieldTraits<Template>::To(const Template& t) {
  const Scene& s = g_building ? *g_building : Scenes::Active();
  const Template* found = s.FindTemplate(t.name);
  return found ? Value(AssetRef{found, "Template"}) : Value();
}
// None clears the field; anything but a Template asset is refused. `desc` is copied as a bare
// pointer to a description the scene keeps, so the field must not use it after that scene is gone.
bool FieldTraits<Template>::From(const Value& v, Template& out) {
  if (v.isNone()) { out = Template(); return true; }
  if (v.kind() != Kind::Asset) return false;
  const Template* t = dynamic_cast<const Template*>(v.asAsset().ptr);
  if (!t) return false;
  out.name = t->name;
  out.desc = t->desc;
  return true;
}

// The order of steps counts: objects, then parents, then extensions, then fields, each relying on
// what came before. On failure the half-built scene is freed on return.
std::unique_ptr<Scene> BuildScene(const SceneFile& file, int index, std::string& error) {
  auto scene = std::make_unique<Scene>();
  scene->index = index;
  scene->name = file.name;
  for (const auto& [name, desc] : file.prefabs) {
    // Shares ownership of the description, so that the bare pointer put into the Template stays
    // valid once the SceneFile is gone.
    scene->prefabStore.push_back(desc);
    Template t;
    t.name = name;
    t.desc = desc.get();
    scene->templates.push_back(std::move(t));
  }
  Builder b{*scene, file.path, error, {}};
  std::vector<std::pair<GameObject*, const ObjectDesc*>> adopted;
  std::vector<const ObjectDesc*> extensions;
  for (const ObjectDesc& d : file.objects) {
    if (!d.extend.empty()) {
      extensions.push_back(&d);
      continue;
    }
    // Objects from this index on belong to the current entry. Those without a parent are its
    // copies, so a count of 3 gives three to attach, while their children stay where they are.
    const size_t before = scene->objects().size();
    b.CreateAll(d, nullptr);
    if (!d.parent.empty())
      for (size_t i = before; i < scene->objects().size(); ++i)
        if (!scene->objects()[i]->transform().parent()) adopted.push_back({scene->objects()[i].get(), &d});
  }
  // Runs once the file's objects exist, so a parent may stand later in the file. An object
  // attached here is no longer a root, and later paths with a slash cannot start at it.
  for (auto [go, d] : adopted) {
    GameObject* parent = ResolveObjectPath(*scene, d->parent);
    if (!parent) {
      error = file.path + ": " + go->name + ": no parent object \"" + d->parent + "\"";
      return nullptr;
    }
    go->transform().SetParent(&parent->transform(), false);
  }
  for (const ObjectDesc* d : extensions) {
    std::vector<GameObject*> targets;
    if (d->extend.back() == '*') {
      const std::string name = d->extend.substr(0, d->extend.size() - 1);
      for (const auto& o : scene->objects())
        if (o->name == name) targets.push_back(o.get());
    } else if (GameObject* go = ResolveObjectPath(*scene, d->extend)) {
      targets.push_back(go);
    }
    if (targets.empty()) {
      error = file.path + ": no object \"" + d->extend + "\" to extend";
      return nullptr;
    }
    for (GameObject* go : targets) b.AddComponents(go, *d, true);
  }
  // Set only while fields are written, and cleared before the failure return, which frees the
  // scene it points to.
  g_building = scene.get();
  const bool ok = b.ApplyPending();
  g_building = nullptr;
  if (!ok) return nullptr;
  return scene;
}

// Makes a single clone: it calls Create directly, so the root's `count` and `step` have no effect.
// If a field fails, the clone is destroyed.
GameObject* BuildObject(Scene& scene, const ObjectDesc& desc, Transform* parent, std::string& error) {
  Builder b{scene, "template " + desc.name, error, {}};
  GameObject* go = b.Create(desc, parent, Vector3(0));
  g_building = &scene;
  const bool ok = b.ApplyPending();
  g_building = nullptr;
  if (!ok) {
    Destroy(go);
    return nullptr;
  }
  return go;
}
