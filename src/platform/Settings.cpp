/*
 * Keeps settings as text in one table, filled by Set or a JSON file, and parses numbers only on
 * reading.
 */
#include "platform/Settings.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace {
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
  try {
    // stod takes a leading number, so "12px" gives 12; text without one throws and yields the
    // fallback.
    return std::stod(it->second);
  } catch (...) {
    return fallback;
  }
}

void Set(std::string_view key, std::string_view value) { Table()[std::string(key)] = std::string(value); }

bool LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) return false;
  // Overwrites keys already present and keeps the rest; non-strings are stored as JSON text, so
  // true becomes "true".
  for (auto& [k, v] : j.items()) Table()[k] = v.is_string() ? v.get<std::string>() : v.dump();
  return true;
}
}  // namespace Settings
