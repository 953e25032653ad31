#pragma once
/// The field layout that the level intros and the complete screens share: styles, mode flags, textures and
/// the swipe state of a row of mode pages.
#include <string>
#include <vector>

#include "platform/Describe.h"
#include "platform/Gui.h"

class ModeCarousel : public Component {
public:
  GUIStyle TextStyle, DescTextStyle;
  GUISkin guiSkin = GUISkin::Default();  ///< given in the scene as an object of styles
  bool AutoCrashModeEnabled = true, AutoModeEnabled = true, PoliceModeEnabled = true, PoliticianModeEnabled = true,
       ObstacleModeEnabled = true;
  float leftX = 0;
  const Texture* BgTexture = nullptr;
  const Texture* DescTexture = nullptr;
  const Texture* LockedTexture = nullptr;
  const Texture* ObstacleModeIcon = nullptr;
  const Texture* PoliceModeIcon = nullptr;
  const Texture* PoliticianModeIcon = nullptr;
  const Texture* AutoModeIcon = nullptr;
  const Texture* AutoCrashModeIcon = nullptr;
  bool gameLoading = false;
  int targetLevelId = 3;
  float targetLeftX = 0;
  Vector3 fp{0}, lp{0};
  bool dragging = false, dragMoved = false;
  std::vector<std::string> titles;
  std::vector<std::string> descs;

  static void Reflect(TypeBuilder<ModeCarousel>& t);

protected:
  /// Clears the swipe state and sizes the two text styles to the screen width.
  void Prepare(float titleFactor, float descFactor);
};

/// A level's intro screen: Play loads the level, the back key returns to the menu.
class LevelIntro : public ModeCarousel {
public:
  void Update() override;
  static void Reflect(TypeBuilder<LevelIntro>& t) { t.template base<ModeCarousel>(); }

protected:
  void Play(int gameScene, bool logClick);
};

class ModeSelectScript : public LevelIntro {
public:
  void Start() override;
  void LoadAutoLevel() { Play(3, false); }
  static void Reflect(TypeBuilder<ModeSelectScript>& t);
};

class Level2ModeSelect : public LevelIntro {
public:
  void Start() override { Prepare(0.12f, 0.07f); }
  void LoadTaxiLevel() { Play(5, true); }
  static void Reflect(TypeBuilder<Level2ModeSelect>& t);
};

class Level3ModeSelectScript : public LevelIntro {
public:
  void Start() override { Prepare(0.12f, 0.07f); }
  void LoadPoliticianLevel() { Play(7, true); }
  static void Reflect(TypeBuilder<Level3ModeSelectScript>& t);
};

class Level4ModeSelect : public LevelIntro {
public:
  void Start() override { Prepare(0.12f, 0.06f); }
  void LoadAmbulanceLevel() { Play(9, true); }
  static void Reflect(TypeBuilder<Level4ModeSelect>& t);
};
