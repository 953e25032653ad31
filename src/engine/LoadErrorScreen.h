#pragma once
/// What the player sees when the game asks for a scene that cannot be loaded (a missing or damaged scene
/// file): the reason, and a button (or the back key) that leads to the menu. Without it the scene that asked
/// would stay and ask again every frame, and the player would be stuck on it.
#include <memory>
#include <string>

#include "platform/Describe.h"

class Scene;

class SceneLoadError : public Component {
public:
  std::string reason;
  std::string backScene = "Menu";  ///< name of the scene the button leads to

  void Update() override;
  void OnGUI() override;
  void GoBack();
  static void Reflect(TypeBuilder<SceneLoadError>& t);
};

/// The error screen for `reason` as a scene of its own (build index −1); null if it cannot be built.
std::unique_ptr<Scene> BuildLoadErrorScene(const std::string& reason);
