#pragma once
/// What a replay must match to play back the same: the build that made it, the data files and the settings.
#include <cstdint>
#include <string>

namespace replay {
/// "commit=… compiler=… arith=…": the commit, the compiler and what of the target changes arithmetic.
const std::string& BuildId();
/// A hash of every data file (scenes, settings file), by path and contents; worked out once.
uint64_t AssetsHash();
/// The settings that shape a run, "key=value" lines (not where files go, the player's name or the window).
std::string SettingsText();
/// Puts the settings of SettingsText() in place; false with `error` for a line this build has no setting for.
bool ApplySettings(const std::string& text, std::string& error);
/// The level a game scene is (1 … 4), 0 for any other scene.
int LevelOfScene(int scene);
}  // namespace replay
