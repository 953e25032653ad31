#pragma once
/// Game settings that are not the player's: advert unit identifiers, the leaderboard identifier, the store
/// page, the demo advert network's behaviour. Read from assets/settings.json; `--set key=value` overrides.
#include <string>
#include <string_view>

namespace Settings {
std::string Get(std::string_view key, std::string_view fallback = "");
double GetNumber(std::string_view key, double fallback);
void Set(std::string_view key, std::string_view value);
/// Loads the settings file (a flat JSON object); returns false when it cannot be read.
bool LoadFile(const std::string& path);
}  // namespace Settings
