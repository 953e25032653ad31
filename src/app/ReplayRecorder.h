#pragma once
/// Records every run (a game scene from its start to its end) at the input seam: the frame times and the
/// input as the game read it, the state hashes every few seconds and the outcomes of services and adverts.
/// A run is written when it ends (game over, bust, a level won or lost: the end panel is up) and again if it
/// goes on and ends once more, or when its scene is left: as the last run and, when it beats it, the best
/// run of its level beside the store, and into the folder of `--record` / the console's `record` if set.
/// It also starts each run's random streams from the run's own seed, recorded or not.
#include <array>
#include <string>

#include "engine/Engine.h"
#include "app/ReplayState.h"
#include "engine/replay/ReplayFile.h"

class ReplayRecorder : public System, public InputSeam {
public:
  /// Frames a run may hold (an hour at 60 frames a second); a longer one is not kept.
  static constexpr uint32_t kMaxFrames = 216000;

  /// `keepDir`: the folder beside the store for the last and best runs ("" keeps none).
  explicit ReplayRecorder(std::string keepDir);
  const char* name() const override { return "replay-recorder"; }
  /// From now on every run that ends is also written to `dir` ("" stops it).
  void RecordInto(std::string dir) { recordDir_ = std::move(dir); }
  /// A service's or advert's outcome the console decided, applied before the next frame.
  void NoteEvent(const std::string& kind, const std::string& arg);

  float TakeInput(float dt) override;
  void SceneStarting(Scene& scene) override;
  void SceneLoaded(Scene& scene) override;
  void EndFrame(Scene& scene) override;
  void SceneUnloading(Scene& scene) override;

private:
  void Write();
  bool recording_ = false;
  bool over_ = false;           // the end panel was up at the end of the last frame
  uint32_t writtenFrames_ = 0;  // frames in the file written last for this run
  int runNumber_ = 0;
  replay::Replay run_;
  replay::FrameWriter frames_;
  replay::FrameInput frame_;
  replay::RunView view_;
  std::string keepDir_, recordDir_;
  std::array<int, 5> best_{};  // best score kept per level (index 1 … 4); -1: none yet
};
