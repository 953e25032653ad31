// Physics step cost against pool size: a road scene's bodies with its pools at 1×, 2× and 4× their size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Describe.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

/// Stands in for the player's controller: the one component of a road scene that hears contacts.
class ContactListener : public Component {
public:
  int heard = 0;
  void OnCollisionEnter(const Collision&) override { ++heard; }
  void OnTriggerEnter(Collider&) override { ++heard; }
};

struct RoadScene {
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  GameObject* hero = nullptr;
  std::vector<GameObject*> traffic, pickups;
  std::vector<float> trafficZ, pickupZ;
  int step = 0;

  template <class T>
  T* Add(GameObject* go) {
    T* c = go->AddComponent<T>();
    engine->AwakeAndStart(*c);
    return c;
  }
  GameObject* Body(const char* name, Vector3 pos, bool kinematic, int constraints) {
    GameObject* go = engine->scene().Create(name);
    go->transform().setPosition(pos);
    Rigidbody* rb = Add<Rigidbody>(go);
    rb->isKinematic = kinematic;
    rb->useGravity = false;
    rb->constraints = constraints;
    return go;
  }
  GameObject* Box(const char* name, Vector3 pos, Vector3 size, bool kinematic, int constraints) {
    GameObject* go = Body(name, pos, kinematic, constraints);
    Add<BoxCollider>(go)->size = size;
    return go;
  }
  GameObject* Token(const char* name, Vector3 pos, float radius) {
    GameObject* go = Body(name, pos, true, RigidbodyConstraints::None);
    SphereCollider* s = Add<SphereCollider>(go);
    s->radius = radius;
    s->isTrigger = true;
    return go;
  }

  /// The shape of a run: a road, the hero, live traffic and pickups on the road, and pools of parked cars,
  /// blocks, spikes, tokens and coins waiting beside it in 15 shared spots, `scale` times their usual size.
  explicit RoadScene(int scale) {
    using namespace RigidbodyConstraints;
    RegisterAllTypes();
    if (!TypeOf<ContactListener>()) {
      RegisterClass<ContactListener>("BenchContactListener");
      Registry::Get().Finalize();
    }
    engine = std::make_unique<Engine>();
    InstallSystems(*engine);
    engine->SetBackend(std::make_unique<HeadlessBackend>());
    engine->LoadNow("EngineTest");
    world = engine->FindSystem<PhysicsWorld>();
    GameObject* road = engine->scene().Create("Road");
    road->transform().setPosition({0, 0, 10});
    Add<PlaneCollider>(road)->size = {5, 60};
    hero = Box("Hero", {0, 0.3f, -4.5f}, {0.8f, 0.6f, 1.6f}, false, FreezeAll);
    Add<ContactListener>(hero);
    auto spot = [](int i, float y) { return Vector3(15.f + float(i % 15), y, 60.f); };
    int parked = 0;
    for (int i = 0; i < 6 * scale; ++i) Box("Car", spot(parked++, 0.43f), {0.8f, 0.7f, 1.7f}, true, 112);
    for (int i = 0; i < 4 * scale; ++i) Box("RoadBlock", spot(parked++, 0.3f), {1.2f, 0.6f, 0.3f}, true, 126);
    for (int i = 0; i < 4 * scale; ++i) Box("Spike", spot(parked++, 0.08f), {1.4f, 0.16f, 0.4f}, true, 126);
    for (int i = 0; i < 4 * scale; ++i) Token("Life", spot(parked++, 0.5f), 0.45f);
    for (int i = 0; i < 14 * scale; ++i) Token("Coin", spot(parked++, 0.5f), 0.35f);
    // On the road: three cars weaving ahead of the hero and a column of coins coming at it.
    for (int i = 0; i < 3; ++i) {
      traffic.push_back(Box("Car", {-1.2f + 1.2f * float(i), 0.43f, 8.f + 6.f * float(i)}, {0.8f, 0.7f, 1.7f}, false, 112));
      trafficZ.push_back(traffic.back()->transform().position().z);
    }
    for (int i = 0; i < 5; ++i) {
      pickups.push_back(Token("Coin", {0, 0.5f, 2.f + 1.5f * float(i)}, 0.35f));
      pickupZ.push_back(pickups.back()->transform().position().z);
    }
    for (int i = 0; i < 200; ++i) Step();  // pairs found, caches warm
  }

  void Step() {
    const float phase = float(step++) * 6.2831853f / 100;
    for (size_t i = 0; i < traffic.size(); ++i) traffic[i]->transform().setPositionZ(trafficZ[i] - 3 * std::sin(phase));
    for (size_t i = 0; i < pickups.size(); ++i) pickups[i]->transform().setPositionZ(pickupZ[i] - 4 * std::sin(phase));
    hero->transform().setPositionX(1.5f * std::sin(phase));
    world->FixedStep(engine->scene(), Time::fixedDeltaTime);
  }
};

/// One physics step of the road scene with its pools at `range(0)` times their size.
void BM_PhysicsStepPools(benchmark::State& state) {
  RoadScene road(int(state.range(0)));
  for (auto _ : state) road.Step();
  state.counters["bodies"] = road.world->bodyCount();
  state.counters["pairs"] = road.world->pairCount();
}
BENCHMARK(BM_PhysicsStepPools)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
