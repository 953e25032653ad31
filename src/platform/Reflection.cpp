/*
 * Keeps one TypeInfo per registered class and finds it by name or by C++ type. Add fills the
 * registry; Finalize then flattens each class's base chain into lookup tables, and FindField,
 * FindOp and HasOperation read only those, so they find nothing until it has run.
 */
#include "platform/Reflection.h"

#include <cstdio>
#include <cstdlib>

const TypeInfo* FieldType::cls() const { return cpp ? Registry::Get().Find(*cpp) : nullptr; }

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  auto it = fieldIndex.find(n);
  return it == fieldIndex.end() ? nullptr : it->second;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  auto it = opIndex.find(n);
  return it == opIndex.end() ? nullptr : it->second;
}

void RegisteredBeforeBase(const std::string& cls, const char* base) {
  std::fprintf(stderr, "Reflection: class %s is registered before its base (%s); register the base first\n",
               cls.c_str(), base);
  std::abort();
}

Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

TypeInfo& Registry::Add(const std::type_info& t, std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->cpp = &t;
  TypeInfo* p = info.get();
  byName_[p->name] = p;
  byType_[std::type_index(t)] = p;
  // The registry owns the object on the heap, so the pointers in both maps and the returned
  // reference stay valid when types_ grows.
  types_.push_back(std::move(info));
  return *p;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::type_info& t) const {
  auto it = byType_.find(std::type_index(t));
  return it == byType_.end() ? nullptr : it->second;
}

void Registry::Finalize() {
  // Clearing first lets a second run rebuild the tables instead of keeping pointers from the
  // first.
  opNames_.clear();
  for (auto& t : types_) {
    for (const OpInfo& o : t->ops) opNames_.insert(o.name);
    t->fieldIndex.clear();
    t->opIndex.clear();
    // Own members first, so a class's member hides its base's of the same name.
    for (const TypeInfo* c = t.get(); c; c = c->base) {
      // The tables point into the classes' own vectors, so a field or operation added afterwards
      // may leave them dangling until Finalize runs again.
      for (const FieldInfo& f : c->fields) t->fieldIndex.try_emplace(f.name, &f);
      for (const OpInfo& o : c->ops) t->opIndex.try_emplace(o.name, &o);
    }
  }
}
