/*
 * Captures a run in memory and hands finished files to filedrop. SceneStarting seeds the random
 * streams and snapshots the header, TakeInput appends a frame, and EndFrame adds the hashes and
 * watches for the end panel. Write encodes what has been gathered so far without ending the
 * recording, so a continued run simply grows and is written again. The header must be filled
 * before the run changes the store or the clock, since playback starts from those values.
 */
#include "app/ReplayRecorder.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/ReplayBuild.h"
#include "app/ReplayState.h"
#include "engine/replay/FileDrop.h"
#include "game/SceneTable.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace {
std::string BestName(int level) { return "best-level" + std::to_string(level) + ".thr"; }

/// The score of a kept best run, or -1 when there is none that this build can read.
int KeptScore(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  // One byte over the limit, so a file that is too long shows by its size without being read
  // whole. A missing file leaves no bytes to decode.
  bytes.resize(replay::kMaxFileBytes + 1);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  std::string error;
  const auto r = replay::Decode(bytes, error);
  return r ? r->header.score : -1;
}
}  // namespace

ReplayRecorder::ReplayRecorder(std::string keepDir) : keepDir_(std::move(keepDir)) {
  best_.fill(-1);
  if (!keepDir_.empty())
    for (int level = 1; level <= 4; ++level) best_[size_t(level)] = KeptScore(keepDir_ + BestName(level));
}

void ReplayRecorder::NoteEvent(const std::string& kind, const std::string& arg) {
  // The count is the index of the next frame: an event noted after 120 captured frames gets 120,
  // and the player delivers it while taking its 121st frame, when it has played 120.
  if (recording_) run_.events.push_back({frames_.count(), kind, arg});
}

float ReplayRecorder::TakeInput(float dt) {
  if (!recording_) return dt;
  if (frames_.count() >= kMaxFrames) {
    // With the flag down, EndFrame and SceneUnloading write nothing more; a file written at an
    // earlier end panel stays.
    recording_ = false;  // a run this long is no run anybody watches or sends
    return dt;
  }
  replay::Capture(Input::state(), frame_);
  frame_.dt = dt;
  frames_.Append(frame_);
  return dt;
}

void ReplayRecorder::SceneStarting(Scene& scene) {
  // Each run draws from its own seed, whether or not anybody keeps it.
  if (!scene::IsGameScene(scene.index)) return;
  const uint64_t seed = Random::NextRunSeed();
  // The same seed goes into the header below, and the player starts its streams from it at this
  // same point of the scene's start.
  Random::StartRun(seed);
  recording_ = true;
  over_ = false;
  writtenFrames_ = 0;
  ++runNumber_;
  run_ = {};
  frames_ = {};
  frames_.Reserve(256 << 10);
  run_.hashes.reserve(kMaxFrames / replay::kHashEvery / 8);
  replay::Header& h = run_.header;
  h.build = replay::BuildId();
  h.assets = replay::AssetsHash();
  h.settings = replay::SettingsText();
  h.seed = seed;
  h.scene = scene.index;
  h.store = Prefs::ContentsText();
  h.width = Screen::windowWidth();
  h.height = Screen::windowHeight();
  const Time::State& t = Time::state();
  h.startTime = t.time;
  h.startFrame = t.frameCount;
  h.timeScale = t.timeScale;
}

void ReplayRecorder::SceneLoaded(Scene&) { view_.Find(); }

void ReplayRecorder::EndFrame(Scene& scene) {
  if (!recording_) return;
  const uint32_t played = frames_.count();
  // Zero is a multiple too, hence the second test: hashes fall on frames 120, 240 and so on, the
  // frames at which the player looks for them.
  if (played % replay::kHashEvery == 0 && played > 0) run_.hashes.push_back(view_.Hash(scene, played));
  const replay::RunEnd end = view_.End();
  run_.header.score = end.score;
  // Acts on the change from running to over, so a panel that stays up for many frames causes one
  // write. A continue clears over_, and the next end writes the longer run.
  if (end.over && !over_) Write();
  over_ = end.over;
}

void ReplayRecorder::SceneUnloading(Scene&) {
  if (!recording_) return;
  // A run whose end panel is up was written when it ended; the frames on the panel add nothing to it.
  if (!over_ && frames_.count() > writtenFrames_) Write();
  recording_ = false;
}

void ReplayRecorder::Write() {
  writtenFrames_ = frames_.count();
  if (writtenFrames_ == 0) return;
  run_.header.level = replay::LevelOfScene(run_.header.scene);
  run_.frameCount = frames_.count();
  run_.frames = frames_.bytes();
  std::string file = replay::Encode(run_);
  // The bytes still live in frames_, and a later Write copies them again in full; the second copy
  // is dropped to save memory.
  run_.frames.clear();
  if (file.empty() || file.size() > replay::kMaxFileBytes) return;
  const int level = run_.header.level;
  if (!recordDir_.empty())
    filedrop::Write(recordDir_ + "/run-" + std::to_string(getpid()) + "-" + std::to_string(runNumber_) + ".thr", file);
  if (keepDir_.empty()) return;
  // Strictly greater: an equal score keeps the earlier run, and since an empty slot holds -1, a
  // first run with score 0 is kept.
  if (run_.header.score > best_[size_t(level)]) {
    best_[size_t(level)] = run_.header.score;
    filedrop::Write(keepDir_ + BestName(level), file);
  }
  filedrop::Write(keepDir_ + "last.thr", std::move(file));
}
