/*
 * Keeps one process-wide data folder path, initialised from TH_ASSET_DIR on first use.
 */
#include "engine/AssetDir.h"

namespace {
std::string& Dir() {
  static std::string dir = TH_ASSET_DIR;
  return dir;
}
}  // namespace

const std::string& AssetDir() { return Dir(); }
void SetAssetDir(std::string dir) { Dir() = std::move(dir); }
