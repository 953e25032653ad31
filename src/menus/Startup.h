#pragma once
/// The start-up scene: the game-services sign-in with the timer that leads to the menu, the maker's splash
/// and a loading animation.
#include <string>
#include <vector>

#include "platform/Describe.h"
#include "platform/Gui.h"

class GameServiceScript : public Component {
public:
  float Timer = 0;
  const Texture* DravineLogo = nullptr;
  const Texture* BG = nullptr;
  float XDevelopment = 0, YDevelopment = 0;
  std::string DevelopmentText;
  GUIStyle TextStyle;
  int XDravineLogo = 150, YDravineLogo = 650, WidthDravineLogo = 450, HeightDravineLogo = 400;
  bool Status = false;
  std::string mStatusText = "Ready.";

  void Start() override;
  void Update() override;
  void ShowNextScene();
  static void Reflect(TypeBuilder<GameServiceScript>& t);
};

class SplashScript : public Component {
public:
  float Timer = 0;
  const Texture* DravineLogo = nullptr;
  const Texture* BG = nullptr;
  float XDevelopment = 0, YDevelopment = 0;
  std::string DevelopmentText;
  GUIStyle TextStyle;
  int XDravineLogo = 150, YDravineLogo = 650, WidthDravineLogo = 450, HeightDravineLogo = 400;

  void Start() override;
  void OnGUI() override;
  void ShowNextScene();
  static void Reflect(TypeBuilder<SplashScript>& t);
};

/// Loops the image of its object through `frames` while `IsLoaderStarted` is set and `Timer` lasts.
class LoaderScript : public Component {
public:
  std::vector<const Sprite*> frames;
  int framesPerSecond = 10;
  float Timer = 5;
  bool IsLoaderStarted = false;

  void Update() override;
  void StartLoader() {}
  static void Reflect(TypeBuilder<LoaderScript>& t);
};
