#pragma once
/// Game settings that are not the player's: advert unit identifiers, the leaderboard identifier, the store
/// page, the demo advert network's behaviour. Read from assets/settings.json; `--set key=value` overrides.
#include <map>
#include <string>
#include <string_view>

namespace Settings {
std::string Get(std::string_view key, std::string_view fallback = "");
double GetNumber(std::string_view key, double fallback);
void Set(std::string_view key, std::string_view value);
/// Loads the settings file (a flat JSON object); returns false when it is missing or broken, with `error` set
/// to "FILE:LINE: why".
bool LoadFile(const std::string& path, std::string& error);
/// True for a key the settings file names: the file lists every setting the game reads, with its default.
bool Known(std::string_view key);
/// Every setting, in key order.
const std::map<std::string, std::string, std::less<>>& All();
}  // namespace Settings
