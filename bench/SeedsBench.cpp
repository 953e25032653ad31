// Every frame of played runs, not only the live ones: the autopilot plays a fixed list of seeds through game
// over, the video's continue and retry, and the frames are timed by what the run was doing. Run through
// `./test --bench`.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "PlayedRun.h"
#include "hud/HUD.h"
#include "platform/Time.h"

namespace {

/// Seeds 1 to 12: taken in order, never picked by how the autopilot does under them.
constexpr int kSeeds = 12;
constexpr int kFramesPerSeed = 2400;  // 40 s of play each, crashes, continues and retries included

enum Phase { kLive, kGameOver, kElsewhere, kPhases };
constexpr std::array<const char*, kPhases> kPhaseNames = {"live", "game_over", "elsewhere"};

/// What the run is doing at the start of a frame: playing, on its end-of-run screens, or out of its scene
/// (a won level's next screens).
Phase PhaseOf(PlayedRun& run, int scene) {
  if (run.engine().scene().index != scene) return kElsewhere;
  const HUD* hud = run.hud();
  if (!hud) return kElsewhere;
  return hud->GameOver || hud->Busted ? kGameOver : kLive;
}

/// A game scene played under each seed of the list from a fresh store, every frame timed.
void BM_SeedsFrame(benchmark::State& state) {
  const int scene = int(state.range(0));
  std::array<FrameTimes, kPhases> times{FrameTimes(kSeeds * kFramesPerSeed), FrameTimes(kSeeds * kFramesPerSeed),
                                        FrameTimes(kSeeds * kFramesPerSeed)};
  FrameTimes all(kSeeds * kFramesPerSeed);
  for (auto _ : state) {
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
      PlayedRun run(scene, PlayedRun::Backend::Headless, 0, true, seed);
      if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
      }
      for (int f = 0; f < kFramesPerSeed; ++f) {
        const Phase phase = PhaseOf(run, scene);
        const double start = NowSeconds();
        run.Frame();
        const double us = (NowSeconds() - start) * 1e6;
        times[phase].Add(us);
        all.Add(us);
      }
    }
  }
  all.Report(state, "all");
  for (int p = 0; p < kPhases; ++p) times[p].Report(state, kPhaseNames[p]);
}
BENCHMARK(BM_SeedsFrame)->Arg(3)->Arg(5)->Arg(7)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
