#pragma once
#include <string>

/// Folder of the game's data files (scene files, settings): the build's source tree unless overridden.
const std::string& AssetDir();
void SetAssetDir(std::string dir);
