/*
 * Resolves the component, then the operation or field name, anew on each access, so a `Peer` may
 * be kept after its component is destroyed. Calls and writes then return false, and reads give an
 * empty value.
 */
#include "run/Peer.h"

Peer Peer::On(GameObject* object, std::string_view cls) {
  if (!object) return {};
  const TypeInfo* t = Registry::Get().Find(cls);
  // An unregistered class name gives an empty `Peer`, just like an object without the component.
  return t ? Peer(object->GetComponent(t)) : Peer();
}

bool Peer::Run(std::string_view op, const Value* args, size_t n) const {
  Component* c = c_.get();
  if (!c) return false;
  const OpInfo* info = c->type()->FindOp(op);
  // The operation's own result is passed on, so false can also mean that it was found but did not
  // run.
  return info && info->invoke(static_cast<void*>(c), args, n);
}

bool Peer::Call(std::string_view op) const { return Run(op, nullptr, 0); }
bool Peer::Call(std::string_view op, const Value& a) const { return Run(op, &a, 1); }
bool Peer::Call(std::string_view op, const Value& a, const Value& b) const {
  const Value args[2] = {a, b};
  return Run(op, args, 2);
}

Value Peer::Read(std::string_view field) const {
  Component* c = c_.get();
  if (!c) return {};
  const FieldInfo* f = c->type()->FindField(field);
  // The empty value makes the typed readers return false, 0 or null.
  return f ? f->get(static_cast<void*>(c)) : Value();
}

bool Peer::GetBool(std::string_view field) const { return Read(field).asBool(); }
float Peer::GetFloat(std::string_view field) const { return float(Read(field).asFloat()); }
GameObject* Peer::GetObject(std::string_view field) const { return Read(field).asObject(); }

bool Peer::Set(std::string_view field, const Value& v) const {
  Component* c = c_.get();
  if (!c) return false;
  const FieldInfo* f = c->type()->FindField(field);
  return f && f->set(static_cast<void*>(c), v);
}
