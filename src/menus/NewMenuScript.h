/*
 * Holds a component's scene references, animation ranges and settings as public fields, next to
 * parameterless commands such as PlayGame and CloseSettings. The five Move methods share one
 * signature, a single float and no result, so the same kind of animation callback fits them all.
 * The game record and the settings are plain members that begin empty, zero or false; until they
 * are filled in, they say nothing about what is stored.
 */
#pragma once
/// The main menu: slides its title and buttons in, keeps the sound and visual-effects settings, offers the
/// saved game and loads the next scene.
#include <string>

#include "platform/Describe.h"
#include "platform/Texture.h"

class NewMenuScript : public Component {
public:
  Ref<GameObject> AdsDemoScriptGO, Title, Store_Button, Leaderboard_Button, Play_Load_Button, LoadButton,
      Settings_Button, ExitBasePanel, SettingsBasePanel, StartNewGamePanel, SoundButton, VisualEffectsButton;
  // Plain pointers to const sprites, null until assigned; the component does not own them.
  const Sprite* YesCheckBox = nullptr;
  const Sprite* NoCheckBox = nullptr;
  float Duration = 0;
  // Four From/To pairs stand beside one Duration. MoveStoreButton has no pair of its own here.
  float TitleFromValue = 0, TitleToValue = 0;
  float LeaderboardFromValue = 0, LeaderboardToValue = 0;
  float Play_Load_FromValue = 0, Play_Load_ToValue = 0;
  float SettingsFromValue = 0, SettingsToValue = 0;
  bool TweenComplete = false;
  Ref<GameObject> cs;
  std::string PausedFromGame, GameOverBy, Player, GameLevelName;
  int GameLevel = 0;
  int ScoreOld = 0;
  bool HighPerformanceMode = false;
  bool SoundEnabled = false;
  bool NewLevel = false;

  void Start() override;
  void Update() override;

  void PlayGame();
  void LoadGame();
  void PlayGameFromBegginning();
  void CloseNewGameConfirmationBox();
  void ShowSettings();
  void CloseSettings();
  void TurnSoundOnOff();
  void TurnVisualEffectsOnOff();
  void ShowLeaderboard();
  void OpenStorePage();
  void ExitGame();
  void CancelExitGame();
  void GotoGameCompleteScene();

  void MoveTitle(float newvalue);
  void MoveStoreButton(float newvalue);
  void MoveLeaderboard(float newvalue);
  void MovePlayButton(float newvalue);
  void MoveSettingsButton(float newvalue);
  void TweenCompleted();

  static void Reflect(TypeBuilder<NewMenuScript>& t);

private:
  void RemoveBanner();
  void AskForNewGame();
  void ShowCheck(GameObject* box, bool on);
};
