#pragma once
/// Scene files (assets/scenes/*.json), parsed into object descriptions.
///
///   { "name": "AutoMode",
///     "include": [ "parts/Road.json", … ],
///     "prefabs": { "Car": OBJECT, … },
///     "objects": [ OBJECT, … ] }
///
///   OBJECT = { "name": "Hero", "tag": "Player", "active": true,
///              "position": [x, y, z], "euler": [x, y, z], "scale": [x, y, z],
///              "components": [ { "type": "HeroController", "enabled": true, "LeftLimit": -1.9, … }, … ],
///              "children": [ OBJECT, … ],
///              "prefab": "Car", "count": 4, "step": [0, 0, 3],
///              "parent": "HUD Canvas/Meter" }
///   or { "extend": "MainCamera", "components": [ … ] } to add components to an object of another part
///   ("Name*" extends every object of that name); a class the object already has takes the entry's fields.
///
/// A field value is read as the type of the field: numbers, strings, arrays of numbers for vectors, colours
/// and rectangles; a scene object or component by path ("World", "HUD Canvas/PauseUI", "Car#2" for the third
/// object named Car, "Path:Class" for a component of another class); "Name*" in a list for every object of
/// that name; an asset or a prefab by name; "${key}" for a setting. An instance of a prefab takes the prefab's
/// description, then its own name, tag, transform and component fields over it; "count" makes that many copies,
/// each moved by "step" from the one before. Included files (in the scene folder) add their prefabs and
/// objects before the including file's own, so that parts of a scene can live in files of their own; a root
/// object's "parent" attaches it under an object of another part (its position stays local to that parent).
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

struct TypeInfo;

/// A scene file is some kilobytes; this leaves room for far bigger ones and none for /dev/zero.
inline constexpr size_t kMaxSceneFileBytes = 8u << 20;

/// A component entry's fields as the file gives them. The JSON library stays inside the scene-file code: only
/// the parser and the loader see the value, everything else copies it as a whole.
class ComponentFields {
public:
  ComponentFields();
  explicit ComponentFields(nlohmann::json value);
  ComponentFields(const ComponentFields& other);
  ComponentFields(ComponentFields&&) noexcept;
  ComponentFields& operator=(const ComponentFields& other);
  ComponentFields& operator=(ComponentFields&&) noexcept;
  ~ComponentFields();

  const nlohmann::json& value() const { return *json_; }
  nlohmann::json& value() { return *json_; }

private:
  std::unique_ptr<nlohmann::json> json_;
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  ComponentFields fields;  ///< the entry without "type"
};

struct ObjectDesc {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  bool active = true;
  Vector3 position{0}, euler{0}, scale{1};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  int count = 1;
  Vector3 step{0};
  std::string parent;  ///< path of an object (of any part of the scene) to attach this root object under
  std::string extend;  ///< path of an object of another part that takes this entry's components instead
};

struct SceneFile {
  std::string name;
  std::string path;
  std::vector<std::pair<std::string, std::shared_ptr<const ObjectDesc>>> prefabs;
  std::vector<ObjectDesc> objects;
};

/// Parses a scene file. On failure returns nothing and sets `error` to "FILE:LINE: why".
std::optional<SceneFile> ParseSceneFile(const std::string& path, std::string& error);

/// The scene list: file names by build index (assets/scenes/scenes.json).
struct SceneList {
  std::vector<std::string> names;  ///< scene name by build index
  std::vector<std::string> files;  ///< file path by build index
  int IndexOf(const std::string& name) const;
};
/// Read once from the asset folder (or the folder of --assets).
const SceneList& BuildSceneList();
