#pragma once
/// `--replay FILE`: a run played back in the window (Space pauses, 1, 2 and 4 set the speed, Escape leaves),
/// or with `--headless --verify` as fast as it goes, ending in one line for the score server:
///   verify result=verified level=1 scene=3 score=1234 claimed=1234 frames=10800 hashes=90/90 bot=no run=HEX reason=""
/// Exit status 0 only when verified, 1 when rejected.
#include <optional>
#include <string>

#include "engine/replay/ReplayFile.h"

class Engine;
class ReplayPlayer;

namespace replay {
/// A sane bound for --max-frames: an hour of play at 60 frames a second.
inline constexpr long kDefaultMaxFrames = 216000;

/// Reads and takes apart the file, reading no more than a replay may hold.
std::optional<Replay> Load(const std::string& path, std::string& error);
/// Why this build cannot replay the run (another build, other data files, settings it lacks), or "".
std::string CheckOrigin(const Header& h);
/// The verifier's line for a file that never got as far as playing (`r`: the run, when it could be read).
void PrintRejected(const std::string& reason, const Replay* r);
/// Plays the whole run back headless and prints the verifier's line; returns the exit status.
int Verify(Engine& engine, ReplayPlayer& player, long maxFrames);
/// Plays the run back in the window; `frames` (-1: no bound) bounds the window's frames, paused ones too.
int Watch(Engine& engine, ReplayPlayer& player, long frames);
}  // namespace replay
