#pragma once
/// Older menus drawn in the immediate-mode GUI: a main menu with the same rules as the retained one, a
/// five-button mode chooser, a sign-in component and a button that swaps two groups of objects.
#include <string>
#include <vector>

#include "platform/Describe.h"
#include "platform/Gui.h"
#include "platform/Routine.h"

class MenuScript : public Component {
public:
  GUIStyle BuildTextStyle, TextStyle, DescsTextStyle;
  GUISkin guiSkin = GUISkin::Default();  ///< given in the scene as an object of styles
  std::vector<const Texture*> MenuTextures;  ///< 0 background, 1 title
  bool SoundEnabled = true;
  bool HighPerformanceMode = false;
  std::string GameOverBy;
  int GameLevel = 0;
  std::string GameLevelName;
  bool NewLevel = false;
  int ScoreOld = 0;
  std::string PausedFromGame;
  std::vector<const Texture*> HudTextures;  ///< 0 overlay, 1 cancel, 2 confirm, 4 panel
  float TitleY = -380;
  Rect CustomRect;
  bool IsBackButtonPressed = false;
  Ref<GameObject> cs;
  std::string Player;
  bool PlayButtonClicked = false, ClearGameConfirmScreenEnabled = false, ClickedNo = false;
  int AdCalled = 0, AdClosed = 0;
  std::vector<const Texture*> LoadingTextures;
  float AdTimer = 0, AdTimeOutTime = 5;
  int LoaderTextureCount = 0;
  float TextureDisplayTime = 0, Speed = 0;
  bool IsSettingsClicked = false;
  std::string Version;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void ShowMenuScreen();
  static void Reflect(TypeBuilder<MenuScript>& t);

private:
  const Texture* Hud(size_t i) const { return i < HudTextures.size() ? HudTextures[i] : nullptr; }
  void DrawPanel(const char* question, float labelY);
  void Play();
  void Load();
};

class ModeSelectScriptOld : public Component {
public:
  GUIStyle TextStyle;
  GUISkin guiSkin = GUISkin::Default();  ///< given in the scene as an object of styles
  bool AutoCrashModeEnabled = true, AutoModeEnabled = true, PoliceModeEnabled = true, PoliticianModeEnabled = true,
       ObstacleModeEnabled = true;
  const Texture* BgTexture = nullptr;
  const Texture *AutoCrashModeUnlocked = nullptr, *AutoCrashModeLocked = nullptr, *AutoModeUnlocked = nullptr,
                *AutoModeLocked = nullptr, *PoliceModeUnlocked = nullptr, *PoliceModeLocked = nullptr,
                *PoliticianModeUnlocked = nullptr, *PoliticianModeLocked = nullptr, *ObstacleModeUnlocked = nullptr,
                *ObstacleModeLocked = nullptr;
  bool gameLoading = false;
  int targetLevelId = 2;

  void Update() override;
  void OnGUI() override;
  static void Reflect(TypeBuilder<ModeSelectScriptOld>& t);

private:
  Routine LoadAfterPause();
};

/// Signs the player in whenever nobody is signed in and no request is pending.
class MainGui : public Component {
public:
  bool mWaitingForAuth = false;
  std::string mStatusText = "Ready.";

  void Update() override;
  void OnGUI() override {}
  static void Reflect(TypeBuilder<MainGui>& t);
};

class MoreButtonScript : public Component {
public:
  std::string MoreButton = "More ->";
  float Position_x = 0, Position_y = 0;
  Ref<GameObject> B1, B2, B3, B4, B5, B6, B7, B8, B9;

  void OnGUI() override;
  static void Reflect(TypeBuilder<MoreButtonScript>& t);
};
