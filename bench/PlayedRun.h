#pragma once
/// A game scene played by the autopilot from a fixed seed, headless or through the SDL backend: what the
/// frame benchmarks time. A benchmark calls Live() on every timed frame and fails when the run has ended.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Object.h"

class HUD;
class World;
class SdlBackend;

class PlayedRun {
public:
  enum class Backend { Headless, Window };
  /// Loads `scene` with the autopilot driving and plays `warmFrames` frames (the start delay and some road).
  /// A `seed` of 0 takes the scene's own (one under which the autopilot keeps it live through the timed frames).
  PlayedRun(int scene, Backend backend, int warmFrames, bool autopilot = true, uint64_t seed = 0,
            int width = 768, int height = 1024);
  ~PlayedRun();

  /// Why the run could not start, or empty.
  const std::string& error() const { return error_; }
  void Frame();
  /// Plays `scene` (built from an edited file of the same build index) in place of the loaded one.
  bool Replace(std::unique_ptr<Scene> scene);
  /// The run still plays: the same scene, its HUD there and the game not over.
  bool Live() const;
  /// Fails the benchmark with how the run ended.
  void ReportEnd(benchmark::State& state) const;
  World* world() const;
  HUD* hud() const;
  SdlBackend* window() const { return window_; }
  Engine& engine() { return *engine_; }

private:
  void FindRun();
  std::unique_ptr<Engine> engine_;
  SdlBackend* window_ = nullptr;
  Ref<HUD> hud_;
  Ref<World> world_;
  int scene_ = -1;
  std::string error_;
};

/// Wall time of each timed frame, reported as the median and the 99th percentile (µs) beside the mean.
class FrameTimes {
public:
  explicit FrameTimes(size_t frames) { us_.reserve(frames); }
  void Add(double us) { us_.push_back(us); }
  void Report(benchmark::State& state);
  /// Counters `PREFIX_frames`, `PREFIX_mean_us`, `PREFIX_p50_us` and `PREFIX_p99_us`, for one kind of frame of
  /// several timed together.
  void Report(benchmark::State& state, const std::string& prefix);

private:
  std::vector<double> us_;
};

/// Seconds of CPU time of the whole process (every thread: a driver's rasteriser threads too).
double ProcessCpuSeconds();
/// Seconds of a monotonic clock.
double NowSeconds();
