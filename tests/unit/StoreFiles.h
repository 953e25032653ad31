#pragma once
/// Test help for the preference store: a clean slate of its files, and what is on disk read back.
#include <filesystem>
#include <string>

#include "platform/PrefStore.h"

/// Removes the store at `path` and every file made beside it (backup, lock, temporary, damaged copies).
inline void RemoveStoreFiles(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  std::error_code ec;
  const std::string stem = p.filename().string();
  for (const auto& e : fs::directory_iterator(p.parent_path(), ec))
    if (e.path().filename().string().rfind(stem, 0) == 0) fs::remove_all(e.path(), ec);
}

/// What a fresh copy of the game would read from `path` now.
inline prefs::Values OnDisk(const std::string& path) {
  prefs::Values values;
  std::vector<std::string> notes;
  prefs::LoadBest(prefs::Paths::For(path), {}, values, notes);
  return values;
}
