#pragma once
/// The device's own top ten of each level: named entries on the local score board.
#include <string>

#include "game/SceneTable.h"

namespace highscores {
inline constexpr int kRows = 10;
inline constexpr int kLevels = 4;

/// The level (1 … 4) a game scene plays, 0 for any other scene.
inline int LevelOf(int sceneIndex) {
  switch (sceneIndex) {
    case scene::kAutoMode: return 1;
    case scene::kTaxiMode: return 2;
    case scene::kPoliticianMode: return 3;
    case scene::kAmbulanceMode: return 4;
    default: return 0;
  }
}
/// The board of a level's entries ("local.level1" …).
inline std::string BoardOf(int level) { return "local.level" + std::to_string(level); }
}  // namespace highscores
