#pragma once
/// What a replay checks of the running game: the state hashed in parts every few seconds, and the run's end
/// (level and score) as the player saw it.
#include <array>
#include <cstdint>

#include "engine/replay/ReplayFile.h"
#include "platform/Component.h"

class Scene;

namespace replay {

/// Frames between two state hashes (two seconds of play at 60 frames a second).
inline constexpr uint32_t kHashEvery = 120;
/// The parts, as a divergence names them: clock, gameplay random draws, score and the run's flags, the hero,
/// everything on the road that has a body.
extern const char* const kPartNames[kStateParts];

struct RunEnd {
  int score = 0;
  bool over = false;  ///< the run's end panel is up (crash, bust, level won or lost)
};

/// The run's HUD and World, found once a scene is loaded (looking them up every frame would walk the scene).
class RunView {
public:
  void Find();
  /// The state at the end of the run's frame `frame`.
  StateHash Hash(Scene& scene, uint32_t frame) const;
  /// The score the HUD shows and whether the run has ended.
  RunEnd End() const;

private:
  Ref<Component> hud_, world_;
};

}  // namespace replay
