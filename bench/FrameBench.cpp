// Headless frame cost in play and scene load time. Run through `./test --bench`.
#include <benchmark/benchmark.h>

#include "PlayedRun.h"
#include "app/Game.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/Prefs.h"
#include "run/World.h"

namespace {

constexpr int kWarmFrames = 300;    // the start delay and the first cars
constexpr int kTimedFrames = 1800;  // 30 s of play, as long as the autopilot keeps every scene live
constexpr uint64_t kWholeLevelSeed = 1;
constexpr uint64_t kBusyChaseSeed = 128;

/// Times frames of a played run; fails when the run is not live in any timed frame.
template <class EachFrame>
void TimePlay(benchmark::State& state, PlayedRun& run, EachFrame&& eachFrame) {
  if (!run.error().empty()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  FrameTimes times(size_t(state.max_iterations));
  for (auto _ : state) {
    const double start = NowSeconds();
    run.Frame();
    times.Add((NowSeconds() - start) * 1e6);
    if (!run.Live()) {
      run.ReportEnd(state);
      return;
    }
    eachFrame();
  }
  times.Report(state);
}

/// A game scene (3 AutoMode, 5 TaxiMode, 7 PoliticianMode, 9 AmbulanceMode) driven by the autopilot.
void BM_PlayFrame(benchmark::State& state) {
  PlayedRun run(int(state.range(0)), PlayedRun::Backend::Headless, kWarmFrames);
  TimePlay(state, run, [] {});
}
BENCHMARK(BM_PlayFrame)->Arg(3)->Arg(5)->Arg(7)->Arg(9)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

/// Scene 9's road for as long as its whole level, the comparison with the Godot 3 peer: after the start delay
/// (121 frames; the peer's warm-up is 120) 6000 frames, every one timed whatever the run does in it (a crash's
/// screens, the video's continue and a retry count as the frames they are), under seed 1.
void BM_WholeLevelFrame(benchmark::State& state) {
  PlayedRun run(9, PlayedRun::Backend::Headless, 0, true, kWholeLevelSeed);
  World* world = run.world();
  if (!world) {
    state.SkipWithError(run.error().empty() ? "scene 9 has no World" : run.error().c_str());
    return;
  }
  while (!world->isStarted && run.Live()) run.Frame();
  FrameTimes times(size_t(state.max_iterations));
  for (auto _ : state) {
    const double start = NowSeconds();
    run.Frame();
    times.Add((NowSeconds() - start) * 1e6);
  }
  times.Report(state);
}
BENCHMARK(BM_WholeLevelFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

/// Scene 9 in a police chase kept going for every timed frame, with traffic still passing, tokens and
/// road blocks released by the chase.
void BM_BusyChaseFrame(benchmark::State& state) {
  // The chase's rows of spikes and blocks end the autopilot's runs soonest: under this seed one stays live
  // through the timed frames with tokens and blocks on the road.
  PlayedRun run(9, PlayedRun::Backend::Headless, kWarmFrames, true, kBusyChaseSeed);
  World* world = run.world();
  if (!run.error().empty() || !world) {
    state.SkipWithError(run.error().empty() ? "scene 9 has no World" : run.error().c_str());
    return;
  }
  // Start it while the road is full of cars, so that the chase meets traffic.
  for (int i = 0; i < 600 && world->VehiclesOnRoad.size() < 3 && run.Live(); ++i) run.Frame();
  world->StartPoliceChase();
  double cars = 0, tokens = 0, blocks = 0;
  TimePlay(state, run, [&] {
    if (!world->PoliceChaseStarted) world->StartPoliceChase();
    cars += double(world->VehiclesOnRoad.size());
    tokens += double(world->LifesOnRoad.size());
    blocks += double(world->ItemsOnRoad.size());
  });
  if (cars == 0 || tokens == 0 || blocks == 0)
    state.SkipWithError("the chase never had traffic, tokens and blocks on the road");
  const auto mean = [](double sum) { return benchmark::Counter(sum, benchmark::Counter::kAvgIterations); };
  state.counters["cars"] = mean(cars);
  state.counters["tokens"] = mean(tokens);
  state.counters["blocks"] = mean(blocks);
}
BENCHMARK(BM_BusyChaseFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

/// The menu (scene 1) at rest: the autopilot would leave it, so nobody plays.
void BM_MenuFrame(benchmark::State& state) {
  PlayedRun run(1, PlayedRun::Backend::Headless, kWarmFrames, false);
  if (!run.error().empty()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  for (auto _ : state) run.Frame();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
  PlayedRun run(1, PlayedRun::Backend::Headless, 0, false);
  if (!run.error().empty()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  for (auto _ : state) {
    if (!run.engine().LoadNow(int(state.range(0)))) {
      state.SkipWithError(run.engine().lastError().c_str());
      return;
    }
  }
}
BENCHMARK(BM_SceneLoad)->Arg(1)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
