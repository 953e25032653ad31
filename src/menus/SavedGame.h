#pragma once
/// When the menu offers the saved game, and which intro resumes it.
#include <string_view>

namespace saved {
/// The Load button shows (and Play asks before overwriting) exactly for a won level, or for a crash or bust
/// from level 2 on.
bool Offered(int gameLevel, std::string_view gameOverBy);
/// The intro scene that Load opens for this record, or -1 when the record matches no row (Load then does
/// nothing). `gameOverBy` is "New" when no game is saved.
int ResumeScene(std::string_view gameOverBy, int gameLevel, std::string_view gameLevelName);
}  // namespace saved
