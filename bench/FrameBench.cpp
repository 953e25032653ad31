// Headless frame cost and scene load time. Run through `./test --bench`.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/Prefs.h"
#include "platform/Random.h"

namespace {

std::unique_ptr<Engine> MakeEngine() {
  RegisterAllTypes();
  Prefs::Open("/tmp/tilt-highway-bench-prefs.json");
  auto engine = std::make_unique<Engine>();
  InstallSystems(*engine);
  engine->SetBackend(std::make_unique<HeadlessBackend>());
  return engine;
}

/// A steady frame of a scene, after a warm-up of `warm` frames.
void BM_SteadyFrame(benchmark::State& state) {
  auto engine = MakeEngine();
  // A fixed seed, so that repeated runs draw the same random sequence and their times can be
  // compared.
  Random::Seed(7);
  if (!engine->LoadNow(int(state.range(0)))) {
    state.SkipWithError(engine->lastError().c_str());
    return;
  }
  // 600 steps of 1/60 s are ten simulated seconds, run outside the timed loop so that start-up
  // work stays out of the result.
  for (int i = 0; i < 600; ++i) engine->Frame(1.f / 60.f);
  for (auto _ : state) engine->Frame(1.f / 60.f);
}
BENCHMARK(BM_SteadyFrame)->Arg(1)->Arg(3)->Arg(5)->Arg(7)->Arg(9)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
  auto engine = MakeEngine();
  // One engine serves all iterations, so a load after the first also pays for replacing the scene
  // already there.
  for (auto _ : state) {
    if (!engine->LoadNow(int(state.range(0)))) {
      state.SkipWithError(engine->lastError().c_str());
      return;
    }
  }
}
BENCHMARK(BM_SceneLoad)->Arg(1)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
