#pragma once
/// The run's state on the main camera: score, pause and sound, the end-of-run flags every moving component
/// reads, the end screens with their screenshot and scene changes, and the immediate-mode end panels.
#include <memory>
#include <string>
#include <vector>

#include "platform/Describe.h"
#include "platform/Gui.h"
#include "platform/Routine.h"
#include "platform/Texture.h"

class World;
class Text;
class AdScript;

class HUD : public Component {
public:
  std::vector<const Sprite*> SoundOnOffSprites;  ///< [0] sound off, [1] sound on
  std::vector<Ref<Text>> ScoreTextLevelUp;
  Ref<Text> ScoreMultiplierText;  ///< the level-complete panel's line on how crashes scaled the score
  Ref<GameObject> ScoreOnUI, PauseButton, SoundButton, PauseUI, GameOverByCrashUI, LevelUpScreen,
      VideoAdConfirmationScreen, Meter, Meter2, ScoreTextGO;
  std::string scoreText;
  Ref<GameObject> VehicleSmoke;
  bool isRetryButtonTapped = false;
  Ref<World> WorldScript;
  GUISkin guiSkin;  ///< the end panels' button styles, given in the scene
  std::vector<const Texture*> HudTextures;
  GUIStyle TextStyle, ScoreStyle, DescTextStyle;
  float WantedLevel = 0;
  bool Level1Up = false, Level2Up = false, Level3Up = false, Level3Down = false, Level4Up = false, GameOver = false,
       AmbulanceMode = false, Busted = false, Paused = false, FirstCrash = false;
  bool SoundEnabled = true;
  const Texture* DescTexture = nullptr;
  int scorefinal = 0;
  float TweenY = -400;
  float GoPanelY = -1000;
  Ref<GameObject> Hero;
  int fontSize = 36;
  bool screenCaptured = false;
  std::unique_ptr<Texture> tex;
  std::string Tex;
  GUIStyle GameOverScoreTextStyle;
  float ctime = 0;
  int scorenew = 0;
  int coinreleased = 0;
  bool gameOverTriggered = false;
  Ref<GameObject> AdScriptGO;
  Ref<GameObject> TopTenGO;  ///< carries `HighScoreEntry`: the name box of a run's end
  std::string GameOverBy;
  Ref<GameObject> FBObject;

  /// The stop list of everything that moves or spawns on the road: paused, over, busted or a level won
  /// (levels 3 and 4 raise `Level1Up` with their own flag).
  bool RoadHalted() const { return Paused || GameOver || Busted || Level1Up || Level2Up; }

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // Score, pause and sound.
  void PauseGame();
  void ResumeGame();
  void SoundIconPressed();
  void CoinDetails(int coinrelease);
  // Game over, retry and continue.
  Routine SetGameOver();
  Routine SetBustedGameOver();
  Routine captureScreen();
  Routine captureBustedScreen();
  Routine captureScreenWithOutAdChecking();
  void GameOverByCrash();
  void GameOverByBusted();
  void CloseVideoAdConfirmationScreen();
  void OpenGameOverScreen();
  void ContinueGameAfterRewardedVideo();
  void RetryGame();
  void GotoMenu();
  void RetryGameAfterAdIsClosed();
  void GoToMenuAfterAdIsClosed();
  void ContinueGameToAmbulanceMode();
  void capturePausedScreen();
  // Level changes.
  Routine SetLevelUp();
  Routine SetLevel2Up();
  Routine SetLevel3Up();
  Routine SetLevel4Up();
  Routine SetLevel3Down();
  Routine captureLevelUpScreen();
  Routine captureLevel2UpScreen();
  Routine captureLevel3UpScreen();
  Routine captureLevel4UpScreen();
  Routine captureLevel3DownScreen();
  void ShowLevel1UpScreen();
  void ShowLevel2UpScreen();
  void ShowLevel3UpScreen();
  void ShowLevel4UpScreen();
  void ContinueTo1stLevel();
  void ContinueTo2ndLevel();
  void ContinueTo3rdLevel();
  void ShowMenuScreen();
  void ShowGameCompleteScreen();
  void ShareToFB();
  void SendScore(int Score);

  /// The crash-count multiplier of a completed level, in single precision and truncated.
  static int ScaledScore(int score, int crashCount);
  /// One line on how the crash count scaled `score` ("800 x 1.5 for no crashes"); empty when it did not.
  static std::string MultiplierLine(int score, int crashCount);

  static void Reflect(TypeBuilder<HUD>& t);

private:
  enum class Capture { Crash, Busted, CrashNoAds, Level1, Level2, Level3, Level4, Level3Down };
  Routine EndOfRun(Capture which);
  Routine CaptureSequence(Capture which);
  void RecordRunEnd(Capture which);
  void ShowRunEnd(Capture which);
  void CaptureStep();
  void ApplyMultiplier();
  void WriteSavedGame(const char* gameOverBy);
  void ShowLevelUpScreen();
  /// The run is over for good: the top ten is asked first (when the score makes it), then `open` opens the
  /// run's end panel, so that the two never share the screen.
  void AfterTopTen(void (HUD::*open)());
  void ShowGameOverPanel();
  void ShowLevelUpPanel();
  void ShowLevel3DownPanel();
  AdScript* Ads() const;
  bool InterstitialReady() const;
  void ShowInterstitial() const;
  void SetButtonsShown(bool shown);
  void ShowSoundIcon(bool on);
  void SetScoreLabel(GameObject* holder, int score);
  // GUI pass helpers.
  const Texture* HudTexture(int i) const;
  void DrawEndPanelScore(float g);
  void DrawHudTexture(int texture, Rect r) const;
  void DrawCapturedScreen() const;
  void DrawWantedIcons();
  void DrawRetryPanel();
  void DrawGameOverOffers();
  void DrawFirstCrashHint();
  int sceneIndex_ = -1;
  int shownScore_ = -1;
};
