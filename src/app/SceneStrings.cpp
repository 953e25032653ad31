/*
 * Gathers the string values of a scene's JSON, then those of the parts in its top-level include
 * list, depth first, into one flat list that keeps repeats.
 */
#include "app/SceneStrings.h"

#include <nlohmann/json.hpp>

#include "engine/SceneFile.h"
#include "platform/SafeFile.h"

namespace {

using json = nlohmann::json;

// Iterating a JSON object yields its values, so keys are not collected.
void Collect(const json& j, std::vector<std::string>& out) {
  if (j.is_string()) out.push_back(j.get<std::string>());
  else if (j.is_structured())
    for (const json& v : j) Collect(v, out);
}

void Read(const std::string& path, int depth, std::vector<std::string>& out) {
  // This also ends include cycles: a file that includes itself once is read nine times, at depths
  // 0 to 8.
  if (depth > 8) return;
  const files::Text read = files::ReadBounded(path, kMaxSceneFileBytes);
  if (read.status != files::Text::Ok) return;
  const json root = json::parse(read.text, nullptr, false);
  if (root.is_discarded()) return;
  Collect(root, out);
  if (!root.is_object() || !root.contains("include") || !root["include"].is_array()) return;
  // Without a slash, npos + 1 wraps to 0 and the folder is empty.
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
