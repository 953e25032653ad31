// Rendered frames through the SDL backend (offscreen on llvmpipe when there is no display), each waited on
// until the driver has drawn it. Run through `./test --bench`.
#include <benchmark/benchmark.h>

#include "PlayedRun.h"
#include "engine/sdl/SdlBackend.h"

namespace {

/// A game scene played by the autopilot in a window of range(1) × range(2). Wall time covers the frame until
/// the driver has finished it; "process_cpu_ms" is the CPU time of every thread of the process per frame (the
/// software rasteriser's threads too), where the "CPU" column counts the benchmark's thread only.
void BM_RenderedFrame(benchmark::State& state) {
  PlayedRun run(int(state.range(0)), PlayedRun::Backend::Window, 300, true, 0, int(state.range(1)), int(state.range(2)));
  if (!run.error().empty()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  run.window()->FinishFrames();
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    run.Frame();
    run.window()->FinishFrames();
    if (!run.Live()) {
      run.ReportEnd(state);
      return;
    }
  }
  state.counters["process_cpu_ms"] =
      benchmark::Counter((ProcessCpuSeconds() - cpuStart) * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderedFrame)
    ->Args({3, 768, 1024})
    ->Args({9, 768, 1024})
    ->Args({3, 1920, 1080})
    ->Args({9, 1920, 1080})
    ->Iterations(1200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
