// Frame cost against a busier road: scene 9 with its pools of cars, blocks, spikes and life tokens made
// `range(0)` times their size and released that many times as often, played by the autopilot. Run through
// `./test --bench`.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "PlayedRun.h"
#include "engine/SceneFile.h"
#include "engine/SceneLoader.h"
#include "platform/Describe.h"
#include "run/World.h"

namespace {

constexpr int kScene = 9;
constexpr int kSeeds = 12;            // seeds 1 to 12, in order
constexpr int kFramesPerSeed = 1800;  // at most 30 s of play each: the run's end ends the seed's share
constexpr const char* kPools[] = {"Car", "RoadBlock", "Spike", "Life"};

/// Scene 9's file with every pool `factor` times as large and released `factor` times as often.
std::unique_ptr<Scene> BusierRoad(int factor, std::string& error) {
  auto file = ParseSceneFile(BuildSceneList().files[kScene], error);
  if (!file) return nullptr;
  for (ObjectDesc& o : file->objects)
    for (const char* pool : kPools)
      if (o.name == pool) o.count *= factor;
  for (ObjectDesc& o : file->objects) {
    for (ComponentDesc& c : o.components) {
      if (c.type != TypeOf<World>()) continue;
      nlohmann::json& f = c.fields.value();
      for (const char* list : {"Blocks", "Spikes"}) {
        if (!f.contains(list)) continue;
        const std::string name = std::string(list) == "Blocks" ? "RoadBlock" : "Spike";
        const size_t n = f[list].size() * size_t(factor);
        f[list] = nlohmann::json::array();
        for (size_t i = 0; i < n; ++i) f[list].push_back(name + "#" + std::to_string(i));
      }
      for (const char* delay : {"MaxVehicleDelay", "MaxBlockDelay", "MaxLifeDelay"})
        if (f.contains(delay)) f[delay] = f[delay].get<float>() / float(factor);
    }
  }
  return BuildScene(*file, kScene, error);
}

size_t OnRoad(const World& w) {
  return w.VehiclesOnRoad.size() + w.ItemsOnRoad.size() + w.LifesOnRoad.size() + w.ConvoysOnRoad.size();
}

/// Live frames of scene 9 on a road `range(0)` times as busy, with the mean count of objects on the road.
void BM_BusyRoadFrame(benchmark::State& state) {
  const int factor = int(state.range(0));
  FrameTimes times(size_t(kSeeds * kFramesPerSeed));
  double objects = 0, frames = 0;
  for (auto _ : state) {
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      PlayedRun run(kScene, PlayedRun::Backend::Headless, 0, true, seed);
      std::string error = run.error();
      auto scene = error.empty() ? BusierRoad(factor, error) : nullptr;
      if (!scene || !run.Replace(std::move(scene))) {
        state.SkipWithError(error.empty() ? "the busier road did not load" : error.c_str());
        return;
      }
      World* world = run.world();
      while (world && !world->isStarted && run.Live()) run.Frame();
      for (int f = 0; f < kFramesPerSeed && run.Live(); ++f) {
        const double start = NowSeconds();
        run.Frame();
        times.Add((NowSeconds() - start) * 1e6);
        objects += double(OnRoad(*world));
        ++frames;
      }
    }
  }
  times.Report(state, "live");
  state.counters["on_road"] = frames > 0 ? objects / frames : 0;
}
BENCHMARK(BM_BusyRoadFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
