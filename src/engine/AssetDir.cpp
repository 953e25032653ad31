#include "engine/AssetDir.h"

#include <SDL.h>

#include <filesystem>

namespace {
/// The folder beside the executable that holds the data files: as installed (the data folder seen from the
/// binaries' folder), else as built (the build folder's `assets`, a link to the checkout's).
std::string BesideExecutable() {
  char* base = SDL_GetBasePath();
  const std::filesystem::path exe = base ? base : "";
  SDL_free(base);
  const std::filesystem::path installed = exe / TH_DATA_FROM_BINDIR;
  std::error_code ec;
  if (std::filesystem::is_regular_file(installed / "settings.json", ec)) return installed.lexically_normal().string();
  return (exe / "assets").string();
}

std::string& Dir() {
  static std::string dir = BesideExecutable();
  return dir;
}
}  // namespace

const std::string& AssetDir() { return Dir(); }
void SetAssetDir(std::string dir) { Dir() = std::move(dir); }
