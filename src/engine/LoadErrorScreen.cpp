/*
 * Builds, without reading a file, a one-object scene that tells the player why a load failed and
 * offers a way out. Its camera clears the screen to a flat colour, while SceneLoadError draws the
 * text and button in OnGUI and watches the back key in Update; both exits go through GoBack.
 */
#include "engine/LoadErrorScreen.h"

#include <nlohmann/json.hpp>

#include "engine/SceneFile.h"
#include "engine/SceneLoader.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Screen.h"

namespace {
GUIStyle TextStyle(int size, int alignment) {
  GUIStyle s;
  s.fontSize = size;
  s.alignment = alignment;
  s.wordWrap = true;
  return s;
}
}  // namespace

void SceneLoadError::Update() {
  if (Input::state().backDown) GoBack();
}

void SceneLoadError::OnGUI() {
  const float w = float(Screen::width()), h = float(Screen::height());
  // The sizes follow the screen width but have a floor: 200 pixels would give 10 and 5, so 12 and
  // 10 are used.
  const int big = std::max(12, int(w * 0.05f)), small = std::max(10, int(w * 0.028f));
  GUI::Label({w * 0.08f, h * 0.22f, w * 0.84f, h * 0.1f}, "This part of the game cannot be loaded",
             TextStyle(big, MiddleCenter));
  GUI::Label({w * 0.08f, h * 0.34f, w * 0.84f, h * 0.3f}, reason, TextStyle(small, UpperCenter));
  if (GUI::Button({w * 0.25f, h * 0.7f, w * 0.5f, h * 0.08f}, "Back to the menu")) GoBack();
}

void SceneLoadError::GoBack() { Scenes::LoadScene(backScene); }

void SceneLoadError::Reflect(TypeBuilder<SceneLoadError>& t) {
  t.field("reason", &SceneLoadError::reason).field("backScene", &SceneLoadError::backScene).op("GoBack", &SceneLoadError::GoBack);
}

std::unique_ptr<Scene> BuildLoadErrorScene(const std::string& reason) {
  const TypeInfo* camera = Registry::Get().Find("Camera");
  const TypeInfo* screen = Registry::Get().Find("SceneLoadError");
  // On null, Engine::Frame leaves the current scene in place.
  if (!camera || !screen) return nullptr;
  SceneFile file;
  file.name = "SceneLoadError";
  ObjectDesc& d = file.objects.emplace_back();
  d.name = "SceneLoadError";
  using json = nlohmann::json;
  d.components.push_back({camera, ComponentFields(json{{"clearFlags", "SolidColor"}, {"backgroundColor", {0.12, 0.12, 0.16, 1}}})});
  d.components.push_back({screen, ComponentFields(json{{"reason", reason}})});
  std::string error;
  // LoadNow refuses negative indexes, so -1 cannot be confused with a listed scene.
  return BuildScene(file, -1, error);
}
