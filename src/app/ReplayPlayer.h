#pragma once
/// Plays a replay back: at the input seam each frame gets the recorded frame time and input instead of the
/// backend's, and the recorded outcomes of services and adverts; at the end of each frame the state hashes
/// are compared with the recorded ones. The autopilot runs beside it, unseen by the game, so that a run it
/// would have driven itself is told apart from a player's.
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "app/ReplayState.h"
#include "engine/replay/ReplayFile.h"

class ReplayPlayer : public System, public InputSeam {
public:
  /// Longer frames are no window's (the window's clock gives from 0 to 0.1 s; this leaves the console's `dt`
  /// room). A negative or non-finite one is no frame at all.
  static constexpr float kMaxFrameTime = 0.25f;

  /// Carries out a recorded outcome ("ads", "signin", "focus" and its argument); false when it is none.
  using EventSink = std::function<bool(const std::string& kind, const std::string& arg)>;

  ReplayPlayer(replay::Replay r, EventSink events);
  const char* name() const override { return "replay-player"; }

  /// Puts the run's starting state in place (store, clock, screen) and loads its scene; false with `why`.
  bool Begin(Engine& engine, std::string& why);
  /// Frames remain and nothing went wrong.
  bool playing() const { return reader_.left() > 0 && rejection_.empty(); }

  float TakeInput(float dt) override;
  void SceneStarting(Scene& scene) override;
  void SceneLoaded(Scene& scene) override;
  void EndFrame(Scene& scene) override;

  const replay::Replay& run() const { return run_; }
  uint32_t framesPlayed() const { return played_; }
  uint32_t hashesMatched() const { return matched_; }
  int score() const { return score_; }
  /// Why the run cannot be what it claims, as soon as that shows ("" while it can).
  const std::string& rejection() const { return rejection_; }
  /// The hashes a whole run of this length carries.
  size_t hashesExpected() const { return run_.frameCount / replay::kHashEvery; }
  /// The autopilot would have steered as the run did.
  bool DrivenByAutopilot() const;

private:
  void Reject(std::string why);
  replay::Replay run_;
  EventSink events_;
  replay::FrameReader reader_;
  replay::FrameInput frame_;
  replay::RunView view_;
  size_t nextHash_ = 0, nextEvent_ = 0;
  uint32_t played_ = 0, matched_ = 0;
  int score_ = 0;
  bool started_ = false;
  long pilotFrames_ = 0, pilotAgreed_ = 0;
  std::string rejection_;
};
