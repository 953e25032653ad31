/*
 * Forwards free functions to one process-wide PrefStore, built on the first call to any of them.
 * Reads and writes touch only its in-memory values; the file is reached through Open and the
 * background writer. Declare has to come before Open or RestoreContents, since both check keys
 * against the types declared so far.
 */
#include "platform/Prefs.h"

#include <nlohmann/json.hpp>

#include "platform/PrefStore.h"
#include "platform/PrefsFormat.h"

namespace {

/// The game's store. Never destroyed: the writer thread may outlive main() without a save in hand, and
/// exit saves through Prefs::Flush while the log and the rest still stand.
PrefStore& S() {
  static PrefStore* store = new PrefStore();
  return *store;
}

}  // namespace

namespace Prefs {

int GetInt(std::string_view key, int fallback) {
  const prefs::Value* v = S().Find(key);
  // A key holding a string counts as missing here: with "7" stored as text, GetInt(key, 5) gives
  // 5.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

std::string GetString(std::string_view key, std::string_view fallback) {
  const prefs::Value* v = S().Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

void SetInt(std::string_view key, int value) { S().Set(key, value); }
void SetString(std::string_view key, std::string_view value) {
  const prefs::Value* v = S().Find(key);
  if (const std::string* s = v ? std::get_if<std::string>(v) : nullptr; s && *s == value) return;  // no copy made
  S().Set(key, std::string(value));
}
bool HasKey(std::string_view key) { return S().Find(key) != nullptr; }
void DeleteKey(std::string_view key) { S().Delete(key); }
void DeleteAll() { S().DeleteAll(); }

void Declare(IntKey k) { S().Declare(k.name, true); }
void Declare(StringKey k) { S().Declare(k.name, false); }
void Open(const std::string& path) { S().Open(path); }
// Needed on frames without changes too: EndFrame also collects the writer's log lines and
// refreshes what SaveProblem returns.
void SaveIfChanged() { S().EndFrame(); }
void SaveSoon() { S().SaveSoon(); }
void Flush() { S().Flush(); }
void WaitForWriter() { S().WaitForWriter(); }
const std::string& SaveProblem() { return S().saveProblem(); }

std::string ContentsText() { return prefs::Serialize(S().values()); }

bool RestoreContents(std::string_view text, std::string& error) {
  prefs::Values values;
  std::vector<std::string> dropped;
  error = prefs::Parse(text, S().declared(), values, dropped);
  // Stricter than opening a file: one dropped key refuses the whole text. Parsing into a local map
  // leaves the store untouched on failure.
  if (error.empty() && !dropped.empty()) error = dropped.front();
  if (!error.empty()) return false;
  S().DeleteAll();
  for (auto& [key, value] : values) S().Set(key, std::move(value));
  return true;
}

bool Describe(std::string_view key, std::string& out) {
  const prefs::Value* v = S().Find(key);
  if (!v) return false;
  // Strings print JSON-quoted, so the integer 7 shows as 7 and the text 7 as "7".
  if (const int* i = std::get_if<int>(v)) out = std::to_string(*i);
  else out = nlohmann::json(std::get<std::string>(*v)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return true;
}

}  // namespace Prefs
