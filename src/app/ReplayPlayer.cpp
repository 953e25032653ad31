#include "app/ReplayPlayer.h"

#include <cmath>

#include "app/ReplayState.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
/// The largest screen side a replay may ask for (as the console's `screen`).
constexpr int kMaxScreenSide = 8192;
/// The autopilot's tilt is worked out from the very state the run had, so on its own run it agrees to the
/// bit; the tolerance only forgives the last bits, and a run is the autopilot's when nearly every frame it
/// steered agrees (its plan may differ for a few frames after it started elsewhere, in the menu).
constexpr float kPilotTolerance = 1e-4f;
constexpr double kPilotShare = 0.95;
constexpr long kPilotMinFrames = 60;
}  // namespace

ReplayPlayer::ReplayPlayer(replay::Replay r, EventSink events)
    : run_(std::move(r)), events_(std::move(events)), reader_(run_.frames, run_.frameCount) {}

bool ReplayPlayer::Begin(Engine& engine, std::string& why) {
  const replay::Header& h = run_.header;
  if (h.width < 1 || h.height < 1 || h.width > kMaxScreenSide || h.height > kMaxScreenSide ||
      !std::isfinite(h.startTime) || h.startTime < 0 || h.startTime > 1e9 || h.startFrame < 0 ||
      !std::isfinite(h.timeScale) || h.timeScale < 0 || h.timeScale > 100) {
    why = "damaged header";
    return false;
  }
  if (!Prefs::RestoreContents(h.store, why)) {
    why = "damaged store (" + why + ")";
    return false;
  }
  engine.backend().SetScreenSize(h.width, h.height);
  Time::State& t = Time::state();
  t.time = h.startTime;
  t.frameCount = long(h.startFrame);
  t.timeScale = h.timeScale;
  // Routines the scene starts wait from the clock as it stood when the run began.
  Scheduler::Get().now = t.time;
  Scheduler::Get().frame = t.frameCount;
  if (!engine.LoadNow(h.scene)) {
    why = "no such scene";
    return false;
  }
  return true;
}

void ReplayPlayer::SceneStarting(Scene&) {
  // Only the run's own scene: what its end loads is past the run.
  if (started_) return;
  started_ = true;
  Random::StartRun(run_.header.seed);
}

float ReplayPlayer::TakeInput(float dt) {
  if (!playing()) return dt;
  std::string error;
  if (!reader_.Next(frame_, error)) {
    Reject(error);
    return dt;
  }
  if (!std::isfinite(frame_.dt) || frame_.dt < 0 || frame_.dt > kMaxFrameTime) {
    Reject("absurd frame time at frame " + std::to_string(played_ + 1));
    return dt;
  }
  // What the autopilot wrote for this frame, before the recorded input takes its place.
  const float pilot = Input::state().acceleration.x;
  if (pilot != 0) {
    ++pilotFrames_;
    if (std::fabs(pilot - frame_.acceleration.x) <= kPilotTolerance) ++pilotAgreed_;
  }
  replay::Apply(frame_, Input::state());
  for (; nextEvent_ < run_.events.size() && run_.events[nextEvent_].frame <= played_; ++nextEvent_) {
    const replay::ServiceEvent& e = run_.events[nextEvent_];
    if (!events_ || !events_(e.kind, e.arg)) Reject("an unknown service event at frame " + std::to_string(e.frame));
  }
  return frame_.dt;
}

void ReplayPlayer::SceneLoaded(Scene&) { view_.Find(); }

void ReplayPlayer::EndFrame(Scene& scene) {
  if (!started_ || !rejection_.empty() || played_ == run_.frameCount) return;
  ++played_;
  score_ = view_.End().score;
  if (played_ == run_.frameCount && nextHash_ + (played_ % replay::kHashEvery == 0) != run_.hashes.size())
    Reject("state hashes past the run's end");
  if (played_ % replay::kHashEvery != 0) return;
  if (nextHash_ >= run_.hashes.size() || run_.hashes[nextHash_].frame != played_) {
    Reject("missing state hash at frame " + std::to_string(played_));
    return;
  }
  const replay::StateHash got = view_.Hash(scene, played_);
  const replay::StateHash& want = run_.hashes[nextHash_++];
  std::string parts;
  for (size_t i = 0; i < replay::kStateParts; ++i)
    if (got.parts[i] != want.parts[i]) parts += std::string(parts.empty() ? "" : ", ") + replay::kPartNames[i];
  if (parts.empty()) ++matched_;
  else Reject("hash mismatch at frame " + std::to_string(played_) + " (" + parts + ")");
}

void ReplayPlayer::Reject(std::string why) {
  if (rejection_.empty()) rejection_ = std::move(why);
}

bool ReplayPlayer::DrivenByAutopilot() const {
  return pilotFrames_ >= kPilotMinFrames && double(pilotAgreed_) >= kPilotShare * double(pilotFrames_);
}
