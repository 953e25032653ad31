#pragma once
/// Turns parsed scene files into live objects, and clones templates at run time.
#include <memory>
#include <string>

#include "engine/SceneFile.h"
#include "platform/Scene.h"

/// Creates every object and component of the file and sets their fields (creation steps not yet run).
/// Returns null and sets `error` ("FILE:LINE: why") when a field is unknown or of the wrong kind.
std::unique_ptr<Scene> BuildScene(const SceneFile& file, int index, std::string& error);

/// Clones one description into a scene under `parent`; references resolve against that scene.
GameObject* BuildObject(Scene& scene, const ObjectDesc& desc, Transform* parent, std::string& error);

/// A scene object by the path forms of scene files ("Name", "Root/Child", "Name#2"), active or not.
GameObject* ResolveObjectPath(const Scene& scene, std::string_view path);
