/*
 * Sets up one repeatable run for the benchmarks, steps it frame by frame and turns the collected
 * times into counters. The constructor goes from settings and an emptied store through engine,
 * backend and seed to the loaded scene and its warm-up. A step that fails leaves its reason in
 * error_ and ends the setup there, so callers check error() before they play. The HUD and World
 * found after loading are what Live() and the benchmarks look at later.
 */
#include "PlayedRun.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/AssetDir.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"
#include "hud/HUD.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "run/World.h"

namespace {
/// The seed of a game scene's run: the autopilot keeps each scene live through the warm-up and the timed
/// frames of the benchmarks under it.
uint64_t SeedFor(int) { return 2; }
constexpr float kStep = 1.f / 60.f;

// Takes the first match in the scene's object order, or null when no object has a T.
template <class T>
T* FirstOf(Scene& scene) {
  for (const auto& go : scene.objects())
    if (T* c = go->GetComponent<T>()) return c;
  return nullptr;
}
}  // namespace

PlayedRun::PlayedRun(int scene, Backend backend, int warmFrames, bool autopilot, uint64_t seed, int width, int height)
    : scene_(scene) {
  if (!Settings::LoadFile(AssetDir() + "/settings.json", error_)) return;
  RegisterAllTypes();
  // A fresh store every time: progress saved by an earlier run would change what this one plays.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tilt-highway-bench";
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir, ignored);
  Prefs::Open((dir / "prefs.json").string());
  Settings::Set("services.db_path", ":memory:");
  Settings::Set("video.fps", "0");  // no pacing: measure the work of a frame
  engine_ = std::make_unique<Engine>();
  InstallSystems(*engine_);
  auto pilot = std::make_unique<Autopilot>();
  pilot->enabled = autopilot;
  engine_->AddSystem(std::move(pilot));
  if (backend == Backend::Window) {
    SdlBackend::Options o;
    o.width = width;
    o.height = height;
    auto w = SdlBackend::Create(o, error_);
    if (!w) return;
    // The engine takes ownership on the next line, so the plain pointer is kept first; it stays
    // null for a headless run.
    window_ = w.get();
    engine_->SetBackend(std::move(w));
  } else {
    engine_->SetBackend(std::make_unique<HeadlessBackend>());
  }
  // Seeded right before the load, so that random draws made while loading and warming up repeat
  // too.
  Random::Seed(seed ? seed : SeedFor(scene));
  if (!engine_->LoadNow(scene)) {
    error_ = engine_->lastError();
    return;
  }
  FindRun();
  for (int i = 0; i < warmFrames; ++i) Frame();
  // Checked even with zero warm-up frames: an autopilot run needs a scene with a HUD. Without the
  // autopilot a scene may have none, as Live() is not asked.
  if (autopilot && !Live()) error_ = "the run ended during the warm-up";
}

PlayedRun::~PlayedRun() = default;

void PlayedRun::FindRun() {
  hud_ = FirstOf<HUD>(engine_->scene());
  world_ = FirstOf<World>(engine_->scene());
}

bool PlayedRun::Replace(std::unique_ptr<Scene> scene) {
  if (!engine_ || !engine_->Replace(std::move(scene))) return false;
  // The old references belong to the scene just replaced. scene_ stays, so Live() holds only if
  // the new scene has the same index.
  FindRun();
  return true;
}

void PlayedRun::Frame() { engine_->Frame(kStep); }

bool PlayedRun::Live() const {
  const HUD* hud = hud_.get();
  return engine_ && hud && !hud->GameOver && engine_->scene().index == scene_;
}

void PlayedRun::ReportEnd(benchmark::State& state) const {
  const HUD* hud = hud_.get();
  // The scene is compared first, since a change of scene can also take the HUD away.
  const std::string why = engine_->scene().index != scene_ ? "the scene changed to " + engine_->scene().name
                          : !hud                           ? std::string("the HUD is gone")
                                                           : "game over by " + hud->GameOverBy;
  state.SkipWithError(("the run ended in frame " + std::to_string(Time::frameCount()) + ": " + why).c_str());
}

World* PlayedRun::world() const { return world_.get(); }
HUD* PlayedRun::hud() const { return hud_.get(); }

void FrameTimes::Report(benchmark::State& state) {
  if (us_.empty()) return;
  std::sort(us_.begin(), us_.end());
  state.counters["p50_us"] = us_[us_.size() / 2];
  // With 1800 sorted times the median is entry 900 and this is entry 1782.
  state.counters["p99_us"] = us_[std::min(us_.size() - 1, us_.size() * 99 / 100)];
}

void FrameTimes::Report(benchmark::State& state, const std::string& prefix) {
  // Written before the empty check, so a kind of frame that never occurred shows 0 frames and no
  // times.
  state.counters[prefix + "_frames"] = double(us_.size());
  if (us_.empty()) return;
  double sum = 0;
  for (double us : us_) sum += us;
  state.counters[prefix + "_mean_us"] = sum / double(us_.size());
  std::sort(us_.begin(), us_.end());
  state.counters[prefix + "_p50_us"] = us_[us_.size() / 2];
  state.counters[prefix + "_p99_us"] = us_[std::min(us_.size() - 1, us_.size() * 99 / 100)];
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Only the difference between two readings means anything; setting the system's clock does not
// make it jump.
double NowSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
