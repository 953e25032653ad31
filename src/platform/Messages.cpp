/*
 * Calls operations looked up by name in the receiver's type data, passing at most one argument.
 */
#include "platform/Messages.h"

#include "platform/GameObject.h"

int SendMessage(GameObject* target, std::string_view operation, const Value& arg) {
  if (!target || !target->alive() || !target->activeInHierarchy()) return 0;
  int answered = 0;
  // Index loop: a receiver may add components to the object.
  const auto& comps = target->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c->alive()) continue;
    const OpInfo* op = c->type()->FindOp(operation);
    // Operations with two or more arguments are skipped, and a false result from invoke is not
    // counted.
    if (op && op->args.size() <= 1 && op->invoke(static_cast<void*>(c), &arg, op->args.size())) {
      ++answered;
      // The operation may have destroyed the target, which ends delivery.
      if (!target->alive()) break;
    }
  }
  return answered;
}

bool Invoke(const InstanceRef& instance, std::string_view operation, const Value& arg) {
  if (!instance.ptr || !instance.type) return false;
  // A component's handle is checked before its pointer is used, since it may already be destroyed.
  if (instance.type->isComponent && !Object::Resolve(instance.handle)) return false;
  const OpInfo* op = instance.type->FindOp(operation);
  if (!op || op->args.size() > 1) return false;
  return op->invoke(instance.ptr, &arg, op->args.size());
}
