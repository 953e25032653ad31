/*
 * Holds the settings as one process-wide table of strings, which LoadFile and Set write and the
 * getters read. Numbers stay text until GetNumber parses them. LoadFile merges into the table
 * instead of replacing it, so the later write of a key wins.
 */
#include "platform/Settings.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/SafeFile.h"

namespace {
/// The settings file is a kilobyte; a bound keeps /dev/zero or a runaway file from filling the memory.
constexpr size_t kMaxSettingsBytes = 1u << 20;

std::map<std::string, std::string, std::less<>>& Table() {
  static std::map<std::string, std::string, std::less<>> t;
  return t;
}
}  // namespace

namespace Settings {
std::string Get(std::string_view key, std::string_view fallback) {
  auto it = Table().find(key);
  return it == Table().end() ? std::string(fallback) : it->second;
}

double GetNumber(std::string_view key, double fallback) {
  auto it = Table().find(key);
  if (it == Table().end()) return fallback;
  // std::stod throws on text without a leading number and on values out of range; both give the
  // fallback. It ignores trailing text, so "12px" reads as 12.
  try {
    return std::stod(it->second);
  } catch (...) {
    return fallback;
  }
}

void Set(std::string_view key, std::string_view value) { Table()[std::string(key)] = std::string(value); }

const std::map<std::string, std::string, std::less<>>& All() { return Table(); }

bool Known(std::string_view key) { return Table().find(key) != Table().end(); }

bool LoadFile(const std::string& path, std::string& error) {
  const files::Text read = files::ReadBounded(path, kMaxSettingsBytes);
  if (read.status != files::Text::Ok) {
    error = path + ":1: cannot read the settings file" + (read.why.empty() ? std::string() : ": it " + read.why);
    return false;
  }
  const std::string& text = read.text;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e);
    const size_t at = parse && parse->byte ? std::min<size_t>(parse->byte - 1, text.size()) : 0;
    error = path + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + long(at), '\n')) + ": " + e.what();
    return false;
  }
  if (!j.is_object()) {
    error = path + ":1: the settings file must be a JSON object of \"key\": value";
    return false;
  }
  // Strings lose their quotes, other values keep their JSON text: true is stored as "true".
  for (auto& [k, v] : j.items()) Table()[k] = v.is_string() ? v.get<std::string>() : v.dump();
  return true;
}
}  // namespace Settings
