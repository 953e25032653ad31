#pragma once
/// The folder of the game's own files (the preference store, the local score file), ending in '/'.
/// SDL's preference folder for the game when it is an absolute folder that can be made; otherwise (no home
/// folder, a data folder that is a file, a relative path, which would put the files wherever the game was
/// started from) the one fixed place in the user's home, and the log says why.
#include <string>

std::string GameDataFolder();
