#include "engine/Engine.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/DrawList.h"
#include "engine/LoadErrorScreen.h"
#include "engine/SceneFile.h"
#include "engine/SceneLoader.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Routine.h"
#include "platform/Screen.h"
#include "platform/Texture.h"
#include "platform/Time.h"

namespace {
// Set by the constructor and dereferenced unchecked by Get, so an Engine must exist before Get or
// the Scenes functions are called.
Engine* g_engine = nullptr;

/// Runs `fn` on every started, enabled component of active objects that overrides `hook`, in tick order.
/// An object's activity is read once, when the walk reaches it (a component that deactivates its own object
/// does not stop the object's later components this time round). Index loop over the length at the start:
/// what is created during the pass does not join it.
template <class Fn>
void ForEachTicking(Scene& scene, uint32_t hook, Fn&& fn) {
  const auto& list = scene.ticks().WithHook(hook);
  const size_t n = list.size();
  const GameObject* current = nullptr;
  bool active = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->alive()) continue;
    GameObject* go = &c->gameObject();
    if (go != current) {
      current = go;
      active = go->alive() && go->activeInHierarchy();
    }
    if (active && go->alive() && c->started() && c->enabled) fn(*c);
  }
}
}  // namespace

namespace {
/// The running engine behind the platform's scene facade.
class EngineScenes final : public SceneHost {
public:
  Scene& ActiveScene() override { return Engine::Get().scene(); }
  void RequestLoad(int buildIndex) override { Engine::Get().RequestLoad(buildIndex); }
  void RequestLoad(std::string_view name) override { Engine::Get().RequestLoad(std::string(name)); }

  GameObject* Instantiate(const Template& t, Transform* parent) override {
    if (!t.desc) return nullptr;
    std::string error;
    Scene& scene = Engine::Get().scene();
    GameObject* go = nullptr;
    {
      Scene::WakeHold building(scene);  // the clone's members are set only at the end of the build
      go = BuildObject(scene, *t.desc, parent, error);
    }
    if (!go) {
      Log::Write("Instantiate failed: " + error);
      return nullptr;
    }
    go->WakeTree();
    return go;
  }
};
EngineScenes g_scenes;
}  // namespace

void Backend::CaptureScreen(Texture& into) { into.Resize(Screen::windowWidth(), Screen::windowHeight()); }
void Backend::SetScreenSize(int width, int height) { Screen::SetSize(width, height); }

/// The headless stand-in until a backend is set.
class NullBackend : public Backend {
  bool PollInput() override { return true; }
  float FrameTime() override { return 1.f / 60.f; }
  void SetFrameTime(float) override {}
  bool RecordsDrawList() const override { return false; }
};

Engine::Engine() : backend_(std::make_unique<NullBackend>()), scene_(std::make_unique<Scene>()) {
  g_engine = this;
  SceneHost::Install(&g_scenes);
}

Engine::~Engine() {
  for (auto& s : systems_) s->SceneUnloading(*scene_);
  Scheduler::Get().Clear();
  scene_.reset();
  systems_.clear();
  if (g_engine == this) {
    g_engine = nullptr;
    SceneHost::Uninstall(&g_scenes);
  }
}

Engine& Engine::Get() { return *g_engine; }

void Engine::SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }
void Engine::AddSystem(std::unique_ptr<System> system) { systems_.push_back(std::move(system)); }

bool Engine::LoadNow(int buildIndex) {
  const SceneList& list = BuildSceneList();
  if (buildIndex < 0 || buildIndex >= int(list.files.size())) {
    lastError_ = "no scene with build index " + std::to_string(buildIndex);
    return false;
  }
  auto file = ParseSceneFile(list.files[buildIndex], lastError_);
  if (!file) return false;
  if (file->name.empty()) file->name = list.names[buildIndex];
  // Nothing of the running scene has been touched up to here, so a failed parse or build leaves it
  // playing.
  auto next = BuildScene(*file, buildIndex, lastError_);
  return next && Replace(std::move(next));
}

bool Engine::LoadNow(const std::string& name) {
  const int index = BuildSceneList().IndexOf(name);
  if (index < 0) {
    lastError_ = "no scene named \"" + name + "\"";
    return false;
  }
  return LoadNow(index);
}

bool Engine::Replace(std::unique_ptr<Scene> next) {
  for (auto& s : systems_) s->SceneUnloading(*scene_);
  Scheduler::Get().Clear();
  for (const auto& o : scene_->objects()) Destroy(o.get());
  scene_ = std::move(next);
  scene_->MarkBuilt();
  Time::state().levelStart = Time::state().time;
  physicsAccumulator_ = 0;
  for (auto& s : systems_) s->SceneStarting(*scene_);
  // Creation steps of every component of an active object in file order, then the scene-start steps; an
  // object loaded inactive wakes on its first activation.
  scene_->StartWaking();
  for (size_t i = 0; i < scene_->objects().size(); ++i) scene_->objects()[i]->Wake();
  StartPending();
  for (auto& s : systems_) s->SceneLoaded(*scene_);
#if defined(__GLIBC__)
  malloc_trim(0);  // what the old scene freed goes back to the system instead of staying resident
#endif
  Prefs::SaveSoon();  // what the last scene wrote is on disk before the next one is played
  return true;
}

void Engine::StartPending() {
  // One walk in tick order, as over the objects: objects created by a start step (they come later) start in
  // this walk too; an object is judged active when the walk reaches it.
  TickLists& ticks = scene_->ticks();
  ticks.Merge();
  std::vector<Component*>& list = ticks.unstarted();
  const GameObject* current = nullptr;
  bool active = false;
  uint64_t reached = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    reached = c->tickOrder();
    if (c->started() || !c->alive()) continue;
    GameObject* go = &c->gameObject();
    if (go != current) {
      current = go;
      active = go->alive() && go->activeInHierarchy();
    }
    if (!active || !go->alive() || !c->enabled) continue;
    c->started_ = true;
    if (c->type()->hooks & kHookStart) c->Start();
    if (ticks.hasIncoming()) {
      // Components created just now take their places; the walk goes on after the one it reached.
      ticks.Merge();
      i = size_t(std::upper_bound(list.begin(), list.end(), reached,
                                  [](uint64_t order, const Component* x) { return order < x->tickOrder(); }) - list.begin()) - 1;
    }
  }
  std::erase_if(list, [](const Component* c) { return c->started() || !c->alive(); });
}

void Engine::AwakeAndStart(Component& c) {
  c.RunAwake();
  if (!c.alive() || c.started()) return;
  c.started_ = true;
  if (c.type()->hooks & kHookStart) c.Start();
}

void Engine::Frame(float dt) {
  // 1. Input: what plays for the player writes it, then the seam takes it (or gives the recorded one).
  for (auto& s : systems_) s->WriteInput(*scene_);
  if (seam_) dt = seam_->TakeInput(dt);
  Time::State& time = Time::state();
  time.deltaTime = dt * time.timeScale;
  time.time += time.deltaTime;
  ++time.frameCount;
  Scheduler::Get().now = time.time;
  Scheduler::Get().frame = time.frameCount;
  DrawList::Get().Clear();
  DrawList::Get().SetRecording(backend_->RecordsDrawList());
  for (auto& s : systems_) s->BeginFrame(*scene_, dt);

  // 2. Physics: as many fixed steps as the scaled time has covered, at most kMaxPhysicsSteps; a longer frame
  // (a stall, a debugger, a huge frame time) drops the rest, so that no frame time can stall the loop.
  physicsAccumulator_ += time.deltaTime;
  for (int step = 0; physicsAccumulator_ >= Time::fixedDeltaTime - 1e-7; ++step) {
    if (step == kMaxPhysicsSteps) {
      physicsAccumulator_ = 0;
      break;
    }
    physicsAccumulator_ -= Time::fixedDeltaTime;
    ForEachTicking(*scene_, kHookFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    for (auto& s : systems_) s->FixedStep(*scene_, Time::fixedDeltaTime);
  }

  // 3. Start, then the per-frame ticks.
  StartPending();
  ForEachTicking(*scene_, kHookUpdate, [](Component& c) { c.Update(); });

  // 4. Routines, then clocks and tweens.
  Scheduler::Get().ResumeTimed(time.time);
  for (auto& s : systems_) s->AfterUpdate(*scene_, time.deltaTime);

  // 5, 6. Drawing and the GUI passes.
  backend_->Draw(*scene_);
  for (auto& s : systems_) s->Gui(*scene_);
  backend_->DrawGui(*scene_);

  // 7. End of frame.
  Scheduler::Get().ResumeEndOfFrame();
  for (auto& s : systems_) s->EndFrame(*scene_);

  // 8. Destroyed objects go; a requested load happens; a changed store is saved.
  scene_->Sweep();
  if (pendingIndex_ || pendingName_) {
    const auto index = pendingIndex_;
    const auto name = pendingName_;
    pendingIndex_.reset();
    pendingName_.reset();
    const bool ok = index ? LoadNow(*index) : LoadNow(*name);
    if (!ok) {
      Log::Write("Scene load failed: " + lastError_);
      // The scene that asked would ask again every frame: the player gets the reason and a way back instead.
      if (auto screen = BuildLoadErrorScene(lastError_)) Replace(std::move(screen));
    }
  }
  Prefs::SaveIfChanged();
  backend_->Present();

  Input::State& in = Input::state();
  in.backDown = false;
  in.events.clear();
  in.typed.clear();
  in.erased = 0;
  in.pauseDown = false;
}

