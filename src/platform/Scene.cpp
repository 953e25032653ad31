#include "platform/Scene.h"

Scene::~Scene() {
  // Objects go while the scene still stands: a child left without its parent must not wake.
  waking_ = false;
  objects_.clear();
}

GameObject* Scene::Create(std::string n) {
  objects_.push_back(std::make_unique<GameObject>(std::move(n)));
  GameObject* go = objects_.back().get();
  go->AttachToScene(this, nextSerial_++);
  ++runtimeCreated_;
  return go;
}

size_t Scene::Sweep() {
  // Children before parents would be the natural order; the transform unlinks itself either way.
  if (!sweepDue_) return 0;
  sweepDue_ = false;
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

namespace {
SceneHost* g_host = nullptr;
}  // namespace

void SceneHost::Install(SceneHost* host) { g_host = host; }
void SceneHost::Uninstall(const SceneHost* host) {
  if (g_host == host) g_host = nullptr;
}

namespace Scenes {
Scene& Active() { return g_host->ActiveScene(); }
int activeIndex() { return Active().index; }
const std::string& activeName() { return Active().name; }
void LoadScene(int buildIndex) { g_host->RequestLoad(buildIndex); }
void LoadScene(std::string_view name) { g_host->RequestLoad(name); }
GameObject* Instantiate(const Template& t, Transform* parent) { return g_host->Instantiate(t, parent); }
}  // namespace Scenes
