#include "app/SceneStrings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

void Collect(const json& j, std::vector<std::string>& out) {
  if (j.is_string()) out.push_back(j.get<std::string>());
  else if (j.is_structured())
    for (const json& v : j) Collect(v, out);
}

void Read(const std::string& path, int depth, std::vector<std::string>& out) {
  if (depth > 8) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return;
  Collect(root, out);
  if (!root.is_object() || !root.contains("include") || !root["include"].is_array()) return;
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  for (const json& part : root["include"])
    if (part.is_string() && part.get<std::string>().find("..") == std::string::npos)
      Read(folder + part.get<std::string>(), depth + 1, out);
}

}  // namespace

std::vector<std::string> StringsOfSceneFile(const std::string& path) {
  std::vector<std::string> out;
  Read(path, 0, out);
  return out;
}
