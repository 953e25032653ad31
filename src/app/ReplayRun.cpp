/*
 * Drives a ReplayPlayer through the engine's ordinary frame loop, either headless to judge a run
 * or in the window to show it. Load and CheckOrigin come first and refuse files that cannot be
 * played; PrintRejected reports these in the same format as Verify, so a reader of standard output
 * parses one kind of line. Verify and Watch both call Begin before the first frame, then run
 * frames while the player says it is playing. The reason string carries the verdict: empty means
 * verified.
 */
#include "app/ReplayRun.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>

#include "app/ReplayBuild.h"
#include "app/ReplayPlayer.h"
#include "engine/Engine.h"
#include "game/SceneTable.h"

namespace replay {
namespace {
/// A reason as the line may carry it: printable ASCII, no quote or backslash.
std::string Quoted(const std::string& reason) {
  std::string out;
  for (char c : reason) out += (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') ? c : '?';
  return '"' + out + '"';
}

void PrintLine(bool verified, int level, int scene, int score, int claimed, uint32_t frames, size_t hashesMatched,
               size_t hashes, bool bot, const std::string& run, const std::string& reason) {
  std::printf("verify result=%s level=%d scene=%d score=%d claimed=%d frames=%u hashes=%zu/%zu bot=%s run=%s reason=%s\n",
              verified ? "verified" : "rejected", level, scene, score, claimed, frames, hashesMatched, hashes,
              bot ? "yes" : "no", run.c_str(), Quoted(reason).c_str());
  // Standard output is usually buffered in full when it goes to a pipe, so the line is pushed out
  // at once.
  std::fflush(stdout);
}
}  // namespace

std::optional<Replay> Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the file";
    return std::nullopt;
  }
  // Room for one byte more than allowed, so an oversized file can be told from one exactly at the
  // limit.
  std::string bytes(kMaxFileBytes + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  if (bytes.empty()) {
    error = "empty file";
    return std::nullopt;
  }
  return Decode(bytes, error);
}

std::string CheckOrigin(const Header& h) {
  // The build is compared first because it is cheap; the first call of AssetsHash reads every data
  // file it finds.
  if (h.build != BuildId()) return "another build";
  if (h.assets != AssetsHash()) return "other assets";
  if (!scene::IsGameScene(h.scene)) return "not a run of a level";
  return {};
}

void PrintRejected(const std::string& reason, const Replay* r) {
  // With no run to describe, the scene is -1 and 64 zeros fill the place of the run id, so the
  // line keeps all its fields.
  if (!r) return PrintLine(false, 0, -1, 0, 0, 0, 0, 0, false, std::string(64, '0'), reason);
  PrintLine(false, LevelOfScene(r->header.scene), r->header.scene, 0, r->header.score, 0, 0, 0, false, RunId(*r), reason);
}

int Verify(Engine& engine, ReplayPlayer& player, long maxFrames) {
  const Replay& r = player.run();
  const Header& h = r.header;
  std::string reason;
  // These checks need just the decoded run, so a run over the bound is turned away before a scene
  // is loaded. The first reason found stands.
  if (long(r.frameCount) > maxFrames)
    reason = "never ends (" + std::to_string(r.frameCount) + " frames, the bound is " + std::to_string(maxFrames) + ")";
  else if (r.frameCount == 0) reason = "no frames";
  else if (h.level != LevelOfScene(h.scene)) reason = "edited level";
  // Begin fills the reason itself when it fails; the loop is then skipped and the line is still
  // printed.
  if (reason.empty() && player.Begin(engine, reason)) {
    // A quit request ends the loop early, and the frame count below then reports the run as
    // truncated.
    while (player.playing() && !engine.quitRequested) {
      engine.backend().PollInput();
      engine.Frame(engine.backend().FrameTime());
    }
    // The order puts the cause before its effects: a divergence also leaves frames unplayed and
    // hashes unmatched. A whole run of 10800 frames expects 10800 / 120 = 90 hashes.
    if (!player.rejection().empty()) reason = player.rejection();
    else if (player.framesPlayed() != r.frameCount) reason = "truncated";
    else if (player.hashesMatched() != player.hashesExpected()) reason = "missing state hashes";
    else if (player.score() != h.score)
      reason = "edited score (reached " + std::to_string(player.score()) + ", claimed " + std::to_string(h.score) + ")";
  }
  PrintLine(reason.empty(), LevelOfScene(h.scene), h.scene, player.score(), h.score, player.framesPlayed(),
            player.hashesMatched(), player.hashesExpected(), player.DrivenByAutopilot(), RunId(r), reason);
  return reason.empty() ? 0 : 1;
}

int Watch(Engine& engine, ReplayPlayer& player, long frames) {
  std::string why;
  if (!player.Begin(engine, why)) {
    std::fprintf(stderr, "tilt-highway: cannot play the replay: %s\n", why.c_str());
    return 1;
  }
  bool paused = false;
  int speed = 1;
  bool wasDown[4] = {};
  const SDL_Scancode keys[4] = {SDL_SCANCODE_SPACE, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_4};
  for (long n = 0; (frames < 0 || n < frames) && !engine.quitRequested; ++n) {
    if (!engine.backend().PollInput()) break;
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    if (held[SDL_SCANCODE_ESCAPE]) break;
    for (int k = 0; k < 4; ++k) {
      const bool down = held[keys[k]];
      // Acts on the press, not the hold: without wasDown a held Space would flip the pause on each
      // pass.
      if (down && !wasDown[k]) {
        // Keys 1 and 2 have the index equal to their speed; index 3 is the key 4, hence the
        // special case.
        if (k == 0) paused = !paused;
        else speed = k == 3 ? 4 : k;
      }
      wasDown[k] = down;
    }
    if (paused || !player.playing()) {
      SDL_Delay(16);  // the last frame stays up; the window still answers
      continue;
    }
    // Higher speeds run more game frames per pass rather than longer ones, so the recorded frame
    // times still apply. The player replaces the time passed in here, and playing() is asked again
    // because the run may end within the burst.
    for (int i = 0; i < speed && player.playing(); ++i) engine.Frame(engine.backend().FrameTime());
  }
  if (!player.rejection().empty()) std::fprintf(stderr, "tilt-highway: the replay went astray: %s\n", player.rejection().c_str());
  return 0;
}
}  // namespace replay
