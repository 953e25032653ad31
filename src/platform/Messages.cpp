#include "platform/Messages.h"

#include <set>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
/// A name that no class answers to is a fault of the code that passes it (a typo, a renamed operation):
/// the log says so once for each name, whoever passes it and however often.
void ReportUnknown(std::string line) {
  static std::set<std::string> reported;
  if (reported.insert(line).second) Log::Write(line);
}
}  // namespace

int SendMessage(GameObject* target, std::string_view operation, const Value& arg) {
  int answered = 0;
  if (target && target->alive() && target->activeInHierarchy()) {
    // Index loop: a receiver may add components to the object.
    const auto& comps = target->components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (!c->alive()) continue;
      const OpInfo* op = c->type()->FindOp(operation);
      if (op && op->args.size() <= 1 && op->invoke(static_cast<void*>(c), &arg, op->args.size())) {
        ++answered;
        if (!target->alive()) break;
      }
    }
  }
  if (answered == 0 && !Registry::Get().HasOperation(operation))
    ReportUnknown("SendMessage: no class has an operation " + std::string(operation));
  return answered;
}

bool Invoke(const InstanceRef& instance, std::string_view operation, const Value& arg) {
  if (!instance.ptr || !instance.type) return false;
  if (instance.type->isComponent && !Object::Resolve(instance.handle)) return false;
  const OpInfo* op = instance.type->FindOp(operation);
  if (!op) ReportUnknown("Invoke: " + instance.type->name + " has no operation " + std::string(operation));
  if (!op || op->args.size() > 1) return false;
  return op->invoke(instance.ptr, &arg, op->args.size());
}
