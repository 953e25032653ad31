#pragma once
/// Every string of a scene file and of the parts it includes: among them the names of the art it shows.
/// Reads the files only (no engine state), so it may run on a worker thread; unreadable parts add nothing.
#include <string>
#include <vector>

std::vector<std::string> StringsOfSceneFile(const std::string& path);
