/*
 * Runs the main menu: Start turns the stored preferences into fields, check boxes, the listener
 * volume and the moving title and buttons, and the button handlers then act on those fields.
 * GameOverBy and GameLevel, as read in Start, decide whether Load is offered and whether PlayGame
 * must first ask before starting over, so Start has to run before any handler. Both ways out
 * through PlayGame and LoadGame drop the banner first, then pick a scene. The tween callbacks are
 * given by name and depend on the table built in Reflect.
 */
#include "menus/NewMenuScript.h"

#include "menus/SavedGame.h"
#include "game/SceneTable.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "services/AdsDemoScript.h"

namespace {
void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// Changes one axis and leaves the other as it was. The position is a copy, so it has to be written
// back at the end; a null object or one without a RectTransform is skipped.
void MoveAnchored(GameObject* go, float v, bool vertical) {
  RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  Vector2 p = rt->anchoredPosition();
  (vertical ? p.y : p.x) = v;
  rt->setAnchoredPosition(p);
}
}  // namespace

void NewMenuScript::Start() {
  PausedFromGame = Prefs::Get(keys::PausedFromGame, "false");
  // Only a menu that was not reached from a paused game switches sound back on; the write must
  // come before SoundEnabled is read below, or the old choice would still apply to this visit.
  if (PausedFromGame == "false") Prefs::Set(keys::SoundEnabled, 1);
  // A missing key is stored as 0 and the field keeps its initial value; any stored value other
  // than 1 counts as off.
  if (Prefs::Has(keys::HighPerformanceMode)) HighPerformanceMode = Prefs::Get(keys::HighPerformanceMode) == 1;
  else Prefs::Set(keys::HighPerformanceMode, 0);
  if (Prefs::Has(keys::SoundEnabled)) SoundEnabled = Prefs::Get(keys::SoundEnabled) == 1;
  ShowCheck(SoundButton, SoundEnabled);
  ShowCheck(VisualEffectsButton, HighPerformanceMode);
  AudioListener::setVolume(SoundEnabled ? 1.f : 0.f);

  GameOverBy = Prefs::Get(keys::GameOverBy, "New");
  GameLevel = Prefs::Get(keys::CurrentGameLevel, 0);
  Log::Write("Game Level" + std::to_string(GameLevel));
  Player = GameOverBy == "New" ? "New" : "Old";
  // Uses the same level and outcome that PlayGame tests later, so the Load button and the question
  // about starting over agree.
  SetActive(LoadButton, saved::Offered(GameLevel, GameOverBy));

  GameObject* self = &gameObject();
  // The strings must equal the op names in Reflect. Only the title's tween reports its end, so
  // TweenComplete stays unset by this code when Title is null.
  if (Title) Tween::ValueTo(Title, TitleFromValue, TitleToValue, Duration).onUpdate(self, "MoveTitle").onComplete(self, "TweenCompleted");
  if (Leaderboard_Button)
    Tween::ValueTo(Leaderboard_Button, LeaderboardFromValue, LeaderboardToValue, Duration).onUpdate(self, "MoveLeaderboard");
  if (Play_Load_Button)
    Tween::ValueTo(Play_Load_Button, Play_Load_FromValue, Play_Load_ToValue, Duration).onUpdate(self, "MovePlayButton");
  if (Settings_Button)
    Tween::ValueTo(Settings_Button, SettingsFromValue, SettingsToValue, Duration).onUpdate(self, "MoveSettingsButton");
}

void NewMenuScript::Update() {
  // Pressing back again leaves the panel open; it closes through CancelExitGame.
  if (Input::backKeyDown()) SetActive(ExitBasePanel, true);
}

void NewMenuScript::RemoveBanner() {
  AdsDemoScript* ads = AdsDemoScriptGO ? AdsDemoScriptGO->GetComponent<AdsDemoScript>() : nullptr;
  if (!ads || !ads->bannerView) return;
  // A banner stays on the screen until Destroy is called, so releasing the pointer alone would
  // leave it showing. After the reset, a second call returns early.
  ads->bannerView->Destroy();
  ads->bannerView.reset();
}

void NewMenuScript::AskForNewGame() {
  Log::Write("Load game confirmation");
  SetActive(StartNewGamePanel, true);
}

// Asks for confirmation in the same cases in which saved::Offered shows Load, so a change to the
// limits there must be repeated here. "LevelUp" at level 2 starts at once, while at level 3 it
// asks; "Crash" at level 4 falls through to the last line and starts, while at level 5 it asks.
void NewMenuScript::PlayGame() {
  RemoveBanner();
  if (Player == "Old" && GameLevel < 3) {
    Scenes::LoadScene(scene::kLevel1Intro);
    return;
  }
  if (Player == "Old" && GameOverBy == "LevelUp") return AskForNewGame();
  if (GameLevel >= 5 && (GameOverBy == "Crash" || GameOverBy == "Busted")) return AskForNewGame();
  Scenes::LoadScene(scene::kLevel1Intro);
}

void NewMenuScript::LoadGame() {
  RemoveBanner();
  // The outcomes "New" and "LevelDown" resume without looking at level or name, so only these
  // three need the stored record. GameLevelName is filled nowhere else in this class.
  if (GameOverBy == "LevelUp" || GameOverBy == "Crash" || GameOverBy == "Busted") {
    GameLevel = Prefs::Get(keys::CurrentGameLevel);
    GameLevelName = Prefs::Get(keys::CurrentGameLevelName);
  }
  NewLevel = true;
  const int next = saved::ResumeScene(GameOverBy, GameLevel, GameLevelName);
  // With -1 the menu stays open, though the banner is already gone by then.
  if (next >= 0) Scenes::LoadScene(next);
}

void NewMenuScript::PlayGameFromBegginning() {
  // Runs before the scene change, so that the intro does not start with the old keys still in
  // place. PlayGame's direct starts do not make this call.
  keys::DeleteForNewGame();
  Scenes::LoadScene(scene::kLevel1Intro);
}

void NewMenuScript::CloseNewGameConfirmationBox() { SetActive(StartNewGamePanel, false); }
void NewMenuScript::ShowSettings() { SetActive(SettingsBasePanel, true); }
void NewMenuScript::CloseSettings() { SetActive(SettingsBasePanel, false); }

void NewMenuScript::ShowCheck(GameObject* box, bool on) {
  if (Image* image = box ? box->GetComponent<Image>() : nullptr) image->sprite = on ? YesCheckBox : NoCheckBox;
}

void NewMenuScript::TurnSoundOnOff() {
  // The field, the stored value, the volume and the check box change together. Storing 1 or 0
  // matters because Start compares the preference with 1.
  SoundEnabled = !SoundEnabled;
  Prefs::Set(keys::SoundEnabled, SoundEnabled ? 1 : 0);
  AudioListener::setVolume(SoundEnabled ? 1.f : 0.f);
  ShowCheck(SoundButton, SoundEnabled);
}

void NewMenuScript::TurnVisualEffectsOnOff() {
  HighPerformanceMode = !HighPerformanceMode;
  Prefs::Set(keys::HighPerformanceMode, HighPerformanceMode ? 1 : 0);
  ShowCheck(VisualEffectsButton, HighPerformanceMode);
}

void NewMenuScript::ShowLeaderboard() { SendMessage(cs, "ShowScoreBoard"); }
void NewMenuScript::OpenStorePage() { Application::OpenURL(Settings::Get("store.url")); }
void NewMenuScript::ExitGame() { Application::Quit(); }
void NewMenuScript::CancelExitGame() { SetActive(ExitBasePanel, false); }
void NewMenuScript::GotoGameCompleteScene() { Scenes::LoadScene(scene::kPoliticianMode); }

// The title and the play button travel vertically, the other three sideways; the From and To
// values set in the scene are therefore y or x positions accordingly.
void NewMenuScript::MoveTitle(float v) { MoveAnchored(Title, v, true); }
void NewMenuScript::MoveStoreButton(float v) { MoveAnchored(Store_Button, v, false); }
void NewMenuScript::MoveLeaderboard(float v) { MoveAnchored(Leaderboard_Button, v, false); }
void NewMenuScript::MovePlayButton(float v) { MoveAnchored(Play_Load_Button, v, true); }
void NewMenuScript::MoveSettingsButton(float v) { MoveAnchored(Settings_Button, v, false); }
void NewMenuScript::TweenCompleted() { TweenComplete = true; }

void NewMenuScript::Reflect(TypeBuilder<NewMenuScript>& t) {
  using M = NewMenuScript;
  // Renaming a string here breaks whatever refers to it by name, such as the callbacks passed to
  // the tweens in Start. AskForNewGame, RemoveBanner and ShowCheck are left out because they are
  // called directly from the methods above.
  t.field("AdsDemoScriptGO", &M::AdsDemoScriptGO)
      .field("Title", &M::Title)
      .field("Store_Button", &M::Store_Button)
      .field("Leaderboard_Button", &M::Leaderboard_Button)
      .field("Play_Load_Button", &M::Play_Load_Button)
      .field("LoadButton", &M::LoadButton)
      .field("Settings_Button", &M::Settings_Button)
      .field("ExitBasePanel", &M::ExitBasePanel)
      .field("SettingsBasePanel", &M::SettingsBasePanel)
      .field("StartNewGamePanel", &M::StartNewGamePanel)
      .field("SoundButton", &M::SoundButton)
      .field("VisualEffectsButton", &M::VisualEffectsButton)
      .field("YesCheckBox", &M::YesCheckBox)
      .field("NoCheckBox", &M::NoCheckBox)
      .field("Duration", &M::Duration)
      .field("TitleFromValue", &M::TitleFromValue)
      .field("TitleToValue", &M::TitleToValue)
      .field("LeaderboardFromValue", &M::LeaderboardFromValue)
      .field("LeaderboardToValue", &M::LeaderboardToValue)
      .field("Play_Load_FromValue", &M::Play_Load_FromValue)
      .field("Play_Load_ToValue", &M::Play_Load_ToValue)
      .field("SettingsFromValue", &M::SettingsFromValue)
      .field("SettingsToValue", &M::SettingsToValue)
      .field("TweenComplete", &M::TweenComplete)
      .field("cs", &M::cs)
      .field("PausedFromGame", &M::PausedFromGame)
      .field("GameOverBy", &M::GameOverBy)
      .field("Player", &M::Player)
      .field("GameLevelName", &M::GameLevelName)
      .field("GameLevel", &M::GameLevel)
      .field("ScoreOld", &M::ScoreOld)
      .field("HighPerformanceMode", &M::HighPerformanceMode)
      .field("SoundEnabled", &M::SoundEnabled)
      .field("NewLevel", &M::NewLevel)
      .op("PlayGame", &M::PlayGame)
      .op("LoadGame", &M::LoadGame)
      .op("PlayGameFromBegginning", &M::PlayGameFromBegginning)
      .op("CloseNewGameConfirmationBox", &M::CloseNewGameConfirmationBox)
      .op("ShowSettings", &M::ShowSettings)
      .op("CloseSettings", &M::CloseSettings)
      .op("TurnSoundOnOff", &M::TurnSoundOnOff)
      .op("TurnVisualEffectsOnOff", &M::TurnVisualEffectsOnOff)
      .op("ShowLeaderboard", &M::ShowLeaderboard)
      .op("OpenStorePage", &M::OpenStorePage)
      .op("ExitGame", &M::ExitGame)
      .op("CancelExitGame", &M::CancelExitGame)
      .op("GotoGameCompleteScene", &M::GotoGameCompleteScene)
      .op("MoveTitle", &M::MoveTitle)
      .op("MoveStoreButton", &M::MoveStoreButton)
      .op("MoveLeaderboard", &M::MoveLeaderboard)
      .op("MovePlayButton", &M::MovePlayButton)
      .op("MoveSettingsButton", &M::MoveSettingsButton)
      .op("TweenCompleted", &M::TweenCompleted);
}
