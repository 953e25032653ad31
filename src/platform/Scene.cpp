#include "platform/Scene.h"

GameObject* Scene::Create(std::string n) {
  objects_.push_back(std::make_unique<GameObject>(std::move(n)));
  GameObject* go = objects_.back().get();
  go->AttachToScene(this, nextSerial_++);
  ++runtimeCreated_;
  return go;
}

size_t Scene::Sweep() {
  // Children before parents would be the natural order; the transform unlinks itself either way.
  const size_t before = objects_.size();
  ticks_.DropDead();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending; });
  return before - objects_.size();
}

const Template* Scene::FindTemplate(std::string_view n) const {
  for (const Template& t : templates)
    if (t.name == n) return &t;
  return nullptr;
}

const std::vector<Component*>& Scene::ComponentsOf(const TypeInfo* type) {
  return ticks_.OfType(type, [this](auto&& take) {
    for (const auto& o : objects_)
      for (const auto& c : o->components()) take(*c);
  });
}
