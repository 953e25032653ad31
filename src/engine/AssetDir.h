#pragma once
#include <string>

/// Folder of the game's data files (scene files, settings): found beside the executable, installed or built,
/// unless `--assets` names one. Never a path fixed at build time, so the game runs wherever it is put.
const std::string& AssetDir();
void SetAssetDir(std::string dir);
