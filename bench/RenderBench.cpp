// Rendered frames through the SDL backend (offscreen on llvmpipe when there is no display), and a busy
// headless chase. Run through `./test --bench`.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/Messages.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace {

/// A game scene driven by the autopilot for a while, so traffic, pickups and effects are on the road.
std::unique_ptr<Engine> BusyScene(int scene, bool rendered, std::string& error) {
  RegisterAllTypes();
  Prefs::Open("/tmp/tilt-highway-bench-prefs.json");
  Settings::Set("services.db_path", ":memory:");
  Settings::Set("video.fps", "0");  // no pacing: measure the work of a frame
  auto engine = std::make_unique<Engine>();
  InstallSystems(*engine);
  auto pilot = std::make_unique<Autopilot>();
  pilot->enabled = true;
  engine->AddSystem(std::move(pilot));
  if (rendered) {
    SdlBackend::Options o;
    o.width = 768;
    o.height = 1024;
    auto window = SdlBackend::Create(o, error);
    if (!window) return nullptr;
    engine->SetBackend(std::move(window));
  } else {
    engine->SetBackend(std::make_unique<HeadlessBackend>());
  }
  Random::Seed(3);
  if (!engine->LoadNow(scene)) {
    error = engine->lastError();
    return nullptr;
  }
  for (int i = 0; i < 600; ++i) engine->Frame(1.f / 60.f);
  return engine;
}

void BM_RenderedFrame(benchmark::State& state) {
  std::string error;
  auto engine = BusyScene(int(state.range(0)), true, error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) engine->Frame(1.f / 60.f);
}
BENCHMARK(BM_RenderedFrame)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Scene 9 in a police chase: the convoy crash path puts the police car, obstacles and stars on the road.
void BM_BusyChaseFrame(benchmark::State& state) {
  std::string error;
  auto engine = BusyScene(9, false, error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameObject* world = FindObject("World");
  SendMessage(world, "StartPoliceChase");
  for (int i = 0; i < 120; ++i) engine->Frame(1.f / 60.f);
  for (auto _ : state) engine->Frame(1.f / 60.f);
}
BENCHMARK(BM_BusyChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
