/*
 * Keeps the score, pause and sound of a run and carries its end through to the matching panel.
 * Update turns ctime into scorenew until Paused or GameOver stops it. An ending passes EndOfRun,
 * which lets one through until the run is continued, and reaches CaptureSequence: that stores the
 * result, waits for the frame to finish, grabs it into tex, raises GameOver and opens the end
 * screen. The panels come after the top-ten question, so they open from a callback. Score and
 * reason for the ending reach the next scene through Prefs, where Start picks them up.
 */
#include "hud/HUD.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/ScreenCapture.h"
#include "game/SceneTable.h"
#include "platform/Audio.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "hud/HighScoreEntry.h"
#include "run/World.h"
#include "services/AdScript.h"

namespace {

// An unset reference is skipped here and in the helpers below, so callers can pass their fields
// unchecked.
void Show(GameObject* g, bool shown) {
  if (g) g->SetActive(shown);
}
// Panels open and close by scale alone; neither this nor ScaleOut touches the active flag.
void ScaleIn(GameObject* g) {
  if (g) Tween::ScaleTo(g, Vector3(1), 0.5f);
}
void ScaleOut(GameObject* g) {
  if (g) Tween::ScaleTo(g, Vector3(0), 0.5f);
}
// Looks at the first two children only, and either may be absent or have no Animator.
void SetHeroAnimators(GameObject* hero, bool on) {
  if (!hero) return;
  for (int i = 0; i < 2; ++i)
    if (Transform* c = hero->transform().GetChild(i))
      if (Animator* a = c->gameObject().GetComponent<Animator>()) a->enabled = on;
}
/// "Score: N" (or another prefix) written into a text element without building a temporary string.
void WriteScore(std::string& out, const char* prefix, int score) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  // to_chars writes no terminating zero, hence the end pointer.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, score).ptr;
  out.assign(prefix);
  out.append(digits, end);
}

}  // namespace

// ---- scene start and the per-frame tick ----

void HUD::Start() {
  sceneIndex_ = Scenes::activeIndex();
  GameOverBy = Prefs::Get(keys::GameOverBy);
  const bool endedBadly = GameOverBy == "Crash" || GameOverBy == "Busted";
  // Where counting starts. Ambulance mode begins at 0. After a crash or bust, taxi mode falls back
  // to AutoModeScore, the score stored when kAutoMode was won, and other scenes to 0. After any
  // other ending, such as "LevelUp" or "Pause", the saved Score carries on.
  if (sceneIndex_ == scene::kAmbulanceMode) ctime = 0;
  else if (sceneIndex_ == scene::kTaxiMode && endedBadly) ctime = float(Prefs::Get(keys::AutoModeScore));
  else if (endedBadly) ctime = 0;
  else ctime = float(Prefs::Get(keys::Score));

  const float w = float(Screen::width());
  // Font sizes follow the screen width and are cut to whole numbers: 768 wide gives 92 here and 61
  // for TextStyle.
  fontSize = int(w * 0.12f);
  TextStyle.fontSize = int(w * 0.08f);
  const float desc = sceneIndex_ == scene::kAmbulanceMode ? 0.065f : sceneIndex_ == scene::kTaxiMode ? 0.06f : 0.085f;
  DescTextStyle.fontSize = int(w * desc);
  ScoreStyle.fontSize = fontSize;
  GameOverScoreTextStyle.fontSize = fontSize;
  screenCaptured = false;

  SoundEnabled = Prefs::Get(keys::SoundEnabled) == 1;
  AudioListener::setVolume(SoundEnabled ? 1.f : 0.f);
  ShowSoundIcon(SoundEnabled);
  AudioListener::setVolume(SoundEnabled ? 1.f : 0.f);
}

void HUD::Update() {
  // Until the world has started neither the score nor the sliding panels move.
  if (!WorldScript || !WorldScript->isStarted) return;
  // Starts at -400 and gains 10 a frame, so the slide lasts 40 frames; the clamp stops it at
  // exactly 0.
  if (TweenY < 0) TweenY = std::min(TweenY + 10, 0.f);
  if (TweenY > 0) TweenY = 0;
  // From here on scorenew is no longer derived from ctime, which lets the scaled score from
  // ApplyMultiplier stand. scorefinal is the copy the drawn panels and ShareToFB read.
  if (GameOver) {
    scorefinal = scorenew;
    // Covers a fifth of the remaining way to -1 each frame: -1000, -800.2, -640.36 and so on, fast
    // at first and slowing down.
    if (GoPanelY < 0) GoPanelY += (-1 - GoPanelY) * 0.2f;
    if (GoPanelY > 0) GoPanelY = 0;
    return;
  }
  if (Paused) {
    scorefinal = scorenew;
    if (Hero) Hero->transform().setPositionZ(-4);
    return;
  }
  // Counted per frame, not by elapsed time: about ten frames make a point, and the cast drops the
  // fraction.
  ctime += 0.1f;
  scorenew = int(ctime);
  // The text changes only when the number does.
  if (scorenew != shownScore_ && ScoreOnUI) {
    // shownScore_ is updated only once the text is written, so a missing Text is tried again next
    // frame. Its initial -1 makes sure a score of 0 is written too.
    if (Text* t = ScoreOnUI->GetComponent<Text>()) {
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, scorenew).ptr;
      t->text.assign(digits, end);
      shownScore_ = scorenew;
    }
  }
}

// ---- pause and sound ----

void HUD::SetButtonsShown(bool shown) {
  Show(PauseButton, shown);
  Show(SoundButton, shown);
}

void HUD::ShowSoundIcon(bool on) {
  if (!SoundButton) return;
  const size_t i = on ? 1 : 0;
  // With too few sprites in the list the button keeps its present picture.
  if (Image* img = SoundButton->GetComponent<Image>(); img && i < SoundOnOffSprites.size()) img->sprite = SoundOnOffSprites[i];
}

// Mutes the listener but leaves SoundEnabled and its stored value alone, so that ResumeGame can
// bring back the player's choice.
void HUD::PauseGame() {
  Paused = true;
  Prefs::SaveSoon();
  SetButtonsShown(false);
  if (Scenes::activeName() == scene::kAutoModeName) SetHeroAnimators(Hero, false);
  Show(VehicleSmoke, false);
  AudioListener::setVolume(0);
  ScaleIn(PauseUI);
}

void HUD::ResumeGame() {
  ScaleOut(PauseUI);
  Paused = false;
  SetButtonsShown(true);
  Show(VehicleSmoke, true);
  if (Scenes::activeName() == scene::kAutoModeName) SetHeroAnimators(Hero, true);
  SoundEnabled = Prefs::Get(keys::SoundEnabled) == 1;
  AudioListener::setVolume(SoundEnabled ? 1.f : 0.f);
}

// SoundEnabled still holds the old value until the last line, hence the inverted choices. If sound
// was on, the icon goes to off, 0 is stored, the volume drops to 0, and then the flag flips.
void HUD::SoundIconPressed() {
  ShowSoundIcon(!SoundEnabled);
  Prefs::Set(keys::SoundEnabled, SoundEnabled ? 0 : 1);
  AudioListener::setVolume(SoundEnabled ? 0.f : 1.f);
  SoundEnabled = !SoundEnabled;
}

void HUD::CoinDetails(int coinrelease) { coinreleased = coinrelease; }

// ---- the end of a run ----

AdScript* HUD::Ads() const { return AdScriptGO ? AdScriptGO->GetComponent<AdScript>() : nullptr; }

// The answer is read from a flag on the world, after the ad script has been asked to check. True
// implies that WorldScript is set; RetryGame and GotoMenu rely on this when they write to it
// unchecked.
bool HUD::InterstitialReady() const {
  if (AdScript* ads = Ads()) ads->CheckInterstitialReadyOrNot();
  return WorldScript && WorldScript->isInterstitialAdReady;
}

void HUD::ShowInterstitial() const {
  if (AdScript* ads = Ads()) ads->ShowInterstitialAd();
}

Routine HUD::EndOfRun(Capture which) {
  if (gameOverTriggered) co_return;
  // Raised before the wait, or a second ending within that tenth of a second would record the run
  // twice. ContinueGameAfterRewardedVideo lowers it again.
  gameOverTriggered = true;
  co_await WaitForSeconds(0.1f);
  StartCoroutine(CaptureSequence(which));
}

Routine HUD::SetGameOver() { return EndOfRun(Capture::Crash); }
Routine HUD::SetBustedGameOver() { return EndOfRun(Capture::Busted); }
Routine HUD::SetLevelUp() { return EndOfRun(Capture::Level1); }
Routine HUD::SetLevel2Up() { return EndOfRun(Capture::Level2); }
Routine HUD::SetLevel3Up() { return EndOfRun(Capture::Level3); }
Routine HUD::SetLevel4Up() { return EndOfRun(Capture::Level4); }
Routine HUD::SetLevel3Down() { return EndOfRun(Capture::Level3Down); }

// These go straight to CaptureSequence, without EndOfRun's guard or delay, so every call records
// the ending again.
Routine HUD::captureScreen() { return CaptureSequence(Capture::Crash); }
Routine HUD::captureBustedScreen() { return CaptureSequence(Capture::Busted); }
Routine HUD::captureScreenWithOutAdChecking() { return CaptureSequence(Capture::CrashNoAds); }
Routine HUD::captureLevelUpScreen() { return CaptureSequence(Capture::Level1); }
Routine HUD::captureLevel2UpScreen() { return CaptureSequence(Capture::Level2); }
Routine HUD::captureLevel3UpScreen() { return CaptureSequence(Capture::Level3); }
Routine HUD::captureLevel4UpScreen() { return CaptureSequence(Capture::Level4); }
Routine HUD::captureLevel3DownScreen() { return CaptureSequence(Capture::Level3Down); }

// The reason stored here is what Start branches on. The score is not included; callers that want
// it kept set it themselves.
void HUD::WriteSavedGame(const char* gameOverBy) {
  Prefs::Set(keys::CurrentGameLevel, Scenes::activeIndex());
  Prefs::Set(keys::CurrentGameLevelName, Scenes::activeName());
  Prefs::Set(keys::GameOverBy, gameOverBy);
}

namespace {
/// The crash-count multiplier's x: the score becomes x × score + score.
float CrashMultiplier(int crashCount) {
  // With 800 points, two crashes give -0.6 × 800 + 800 = 320. Five or more leave 0, and a negative
  // count leaves the score as it was.
  switch (crashCount) {
    case 0: return 0.5f;
    case 1: return -0.4f;
    case 2: return -0.6f;
    case 3: return -0.8f;
    case 4: return -0.9f;
    default: return crashCount >= 5 ? -1.f : 0.f;
  }
}
}  // namespace

std::string HUD::MultiplierLine(int score, int crashCount) {
  if (crashCount < 0) return {};
  char line[64];
  // Rounding to one decimal removes the float's residue, so one crash reads 0.6 and three crashes
  // on 500 points read "500 x 0.2 for 3 crashes".
  const double factor = std::round((1.0 + double(CrashMultiplier(crashCount))) * 10) / 10;
  if (crashCount == 0) std::snprintf(line, sizeof line, "%d x %g for no crashes", score, factor);
  else std::snprintf(line, sizeof line, "%d x %g for %d crash%s", score, factor, crashCount, crashCount == 1 ? "" : "es");
  return line;
}

// The fraction is dropped, not rounded: 7 points without a crash make 3.5 + 7 = 10.5 and count as
// 10. Floats hold every whole number only up to 16,777,216, so larger scores may lose units.
int HUD::ScaledScore(int score, int crashCount) {
  const float x = CrashMultiplier(crashCount);
  const float s = float(score);
  const float scaled = x * s;
  const float sum = scaled + s;
  return int(sum);
}

void HUD::ApplyMultiplier() {
  Log::Write("Score Before: " + std::to_string(scorenew));
  const int crashes = WorldScript ? WorldScript->CrashCount : 0;
  // Written before scorenew is replaced, because the line quotes the unscaled score. Each call
  // scales what the last one left, so it belongs once in a run's end.
  if (Text* line = ScoreMultiplierText.get()) line->text = MultiplierLine(scorenew, crashes);
  scorenew = ScaledScore(scorenew, crashes);
  Log::Write("Score After: " + std::to_string(scorenew));
}

void HUD::CaptureStep() {
  // Made at the first capture and reused afterwards; until then tex is null, so drawing code has
  // to check it.
  if (!tex) tex = std::make_unique<Texture>();
  ScreenCapture::CaptureInto(*tex);
  tex->Apply();
}

// What the end of a run writes: its log line, the saved game, the scores of a won level.
void HUD::RecordRunEnd(Capture which) {
  const int scene = Scenes::activeIndex();
  switch (which) {
    case Capture::Crash:
    case Capture::CrashNoAds:
      Log::Write(which == Capture::Crash ? "captureScreen" : "captureScreenWithOutAdChecking");
      WriteSavedGame("Crash");
      // This flag switches the drawn end panels to their ambulance variant.
      AmbulanceMode = scene == scene::kPoliticianMode;
      // Has to follow WriteSavedGame, which would otherwise put back part of what is deleted.
      if (scene == scene::kAmbulanceMode) keys::DeleteSavedGame();
      break;
    case Capture::Busted:
      Log::Write("Busted");
      WriteSavedGame("Busted");
      break;
    case Capture::Level1:
      Log::Write("captureLevelUpScreen");
      // Comes first so that the stored, sent and displayed scores are all the scaled one.
      ApplyMultiplier();
      WriteSavedGame("LevelUp");
      Prefs::Set(keys::Score, scorenew);
      SendScore(scorenew);
      // The fallback score: Start returns to it after a crash or bust in taxi mode, and Level3Down
      // restores it.
      if (scene == scene::kAutoMode) Prefs::Set(keys::AutoModeScore, scorenew);
      break;
    case Capture::Level2:
      Log::Write("captureLevel2UpScreen");
      ApplyMultiplier();
      WriteSavedGame("LevelUp");
      if (scene != scene::kAmbulanceMode) Prefs::Set(keys::Score, scorenew);
      if (scene == scene::kTaxiMode) Prefs::Set(keys::TaxiModeScore, scorenew);
      SendScore(scorenew);
      break;
    case Capture::Level3:
      Log::Write("captureLevel3UpScreen");
      ApplyMultiplier();
      keys::DeleteSavedGame();
      if (scene == scene::kTaxiMode) Prefs::Set(keys::TaxiModeScore, scorenew);
      SendScore(scorenew);
      break;
    case Capture::Level4:
      Log::Write("captureLevel4UpScreen");
      // This ending stores the score unscaled and does not send it.
      WriteSavedGame("LevelUp");
      if (scene != scene::kAmbulanceMode) Prefs::Set(keys::Score, scorenew);
      if (scene == scene::kTaxiMode) Prefs::Set(keys::TaxiModeScore, scorenew);
      break;
    case Capture::Level3Down:
      Log::Write("captureLevel3DownScreen");
      WriteSavedGame("LevelDown");
      Prefs::Set(keys::Score, Prefs::Get(keys::AutoModeScore));
      break;
  }
}

Routine HUD::CaptureSequence(Capture which) {
  // Runs before any panel opens, since the panels show the scorenew it may have scaled.
  RecordRunEnd(which);
  Prefs::SaveSoon();  // the saved game of a finished run goes to disk now
  co_await WaitForEndOfFrame{};
  // Taken before GameOver is raised: OnGUI draws the end offers once that flag is up, and they
  // would end up in the picture.
  CaptureStep();
  screenCaptured = true;
  GameOver = true;
  ShowRunEnd(which);
}

// The screen the end of a run opens, over the frame just captured.
void HUD::ShowRunEnd(Capture which) {
  switch (which) {
    case Capture::Crash:
      Level1Up = Level2Up = false;
      GameOverByCrash();
      break;
    case Capture::CrashNoAds:
      // Only the flags change here; no panel is opened.
      Level1Up = Level2Up = false;
      break;
    case Capture::Busted:
      Level1Up = Level2Up = false;
      // Must be set before the panel opens, because ShowGameOverPanel chooses its banner by it.
      Busted = true;
      GameOverByBusted();
      break;
    case Capture::Level1:
      Level1Up = true;
      Level2Up = false;
      ShowLevel1UpScreen();
      break;
    case Capture::Level2:
      Level2Up = true;
      ShowLevel2UpScreen();
      break;
    case Capture::Level3:
      Level1Up = Level3Up = true;
      ShowLevel3UpScreen();
      break;
    case Capture::Level4:
      Level1Up = Level4Up = true;
      ShowLevel4UpScreen();
      break;
    case Capture::Level3Down:
      AfterTopTen(&HUD::ShowLevel3DownPanel);
      break;
  }
}

void HUD::AfterTopTen(void (HUD::*open)()) {
  HighScoreEntry* entry = TopTenGO ? TopTenGO->GetComponent<HighScoreEntry>() : nullptr;
  if (!entry) return (this->*open)();
  // The answer may come after a wait for the scores or the player, so the callback checks through
  // a Ref that this HUD still exists.
  const Ref<HUD> self(this);
  entry->AskAtRunEnd(scorenew, [self, open] {
    if (HUD* hud = self.get()) (hud->*open)();
  });
}

// Opens nothing itself: DrawGameOverOffers draws the panel once it sees the flag.
void HUD::ShowLevel3DownPanel() { Level3Down = true; }

void HUD::SetScoreLabel(GameObject* holder, int score) {
  if (!holder) return;
  if (Text* t = holder->GetComponent<Text>()) WriteScore(t->text, "Score: ", score);
}

void HUD::GameOverByCrash() {
  SetButtonsShown(false);
  // If a rewarded video is ready, the top-ten question waits, as the run may still go on: refusing
  // leads through CloseVideoAdConfirmationScreen to OpenGameOverScreen, watching to
  // ContinueGameAfterRewardedVideo.
  if (AdScript* ads = Ads()) ads->CheckRewardedReadyOrNot();
  if (WorldScript && WorldScript->isRewardedAdReady) ScaleIn(VideoAdConfirmationScreen);
  else OpenGameOverScreen();  // no offer: the panel opens at once, with the banner of how the run ended
}
void HUD::GameOverByBusted() { GameOverByCrash(); }

void HUD::CloseVideoAdConfirmationScreen() {
  if (VideoAdConfirmationScreen)
    Tween::ScaleTo(VideoAdConfirmationScreen, Vector3(0), 0.5f).onComplete(&gameObject(), "OpenGameOverScreen");
}

void HUD::OpenGameOverScreen() { AfterTopTen(&HUD::ShowGameOverPanel); }

void HUD::ShowGameOverPanel() {
  SetScoreLabel(ScoreTextGO, scorenew);
  if (GameOverByCrashUI) {
    Transform& panel = GameOverByCrashUI->transform();
    // Banners are found by position, so the panel's child order in the scene matters: 1 is the
    // crash, 2 the bust.
    if (Transform* crash = panel.GetChild(1)) crash->gameObject().SetActive(!Busted);
    if (Transform* busted = panel.GetChild(2)) busted->gameObject().SetActive(Busted);
  }
  ScaleIn(GameOverByCrashUI);
}

void HUD::ContinueGameAfterRewardedVideo() {
  // The run goes on whatever the back key did meanwhile: a pause panel opened under the offer closes with it,
  // and a name box (the run has not ended after all) goes.
  if (Paused) ResumeGame();
  if (HighScoreEntry* entry = TopTenGO ? TopTenGO->GetComponent<HighScoreEntry>() : nullptr) entry->Cancel();
  ScaleOut(VideoAdConfirmationScreen);
  // Update counts on from ctime, which the ending left untouched.
  GameOver = false;
  if (WorldScript) WorldScript->ContinueGameAfterRewardedVideo();
  gameOverTriggered = false;
  screenCaptured = false;
  SetButtonsShown(true);
}

void HUD::RetryGame() {
  if (InterstitialReady()) {
    // Names the method that does the reload once the ad is closed; returning here keeps the scene
    // from changing under the ad.
    WorldScript->StateBeforeAdWasOpened = "RetryGameAfterAdIsClosed";
    ShowInterstitial();
    return;
  }
  Scenes::LoadScene(Scenes::activeName());
  AudioListener::setVolume(1);
}

void HUD::RetryGameAfterAdIsClosed() {
  AudioListener::setVolume(1);
  Scenes::LoadScene(Scenes::activeName());
}

void HUD::GotoMenu() {
  if (Scenes::activeName() == scene::kPoliticianModeName) AmbulanceMode = false;
  if (InterstitialReady()) {
    WorldScript->StateBeforeAdWasOpened = "GoToMenuAfterAdIsClosed";
    ShowInterstitial();
    return;
  }
  GoToMenuAfterAdIsClosed();
}

void HUD::GoToMenuAfterAdIsClosed() {
  Prefs::Set(keys::PausedFromGame, "true");
  SoundEnabled = Prefs::Get(keys::SoundEnabled) == 1;
  AudioListener::setVolume(0);
  Scenes::LoadScene(scene::kMenu);
}

void HUD::ContinueGameToAmbulanceMode() {
  if (Scenes::activeIndex() == scene::kPoliticianMode) Scenes::LoadScene(scene::kLevel4Intro);
}

// Takes no picture. It stores "Pause" and the score, which Start resumes from outside ambulance
// mode.
void HUD::capturePausedScreen() {
  Log::Write("capturePausedScreen");
  WriteSavedGame("Pause");
  Prefs::Set(keys::Score, scorenew);
}

// ---- level-complete panel ----

void HUD::ShowLevelUpScreen() {
  // The run's buttons would peek out from under the panel and pause a finished run.
  SetButtonsShown(false);
  AfterTopTen(&HUD::ShowLevelUpPanel);
}

void HUD::ShowLevelUpPanel() {
  for (const auto& t : ScoreTextLevelUp)
    if (t) WriteScore(t->text, "Score: ", scorenew);
  Show(ScoreOnUI, false);
  ScaleIn(LevelUpScreen);
  // Over the panel; nothing waits for it to close.
  if (InterstitialReady()) ShowInterstitial();
}
void HUD::ShowLevel1UpScreen() { ShowLevelUpScreen(); }
void HUD::ShowLevel2UpScreen() { ShowLevelUpScreen(); }
void HUD::ShowLevel3UpScreen() { ShowLevelUpScreen(); }
void HUD::ShowLevel4UpScreen() { ShowLevelUpScreen(); }

// Unlike RetryGame, this and the three methods below load the next scene without waiting for the
// ad to close.
void HUD::ContinueTo1stLevel() {
  ShowInterstitial();
  Scenes::LoadScene(scene::kLevel1Intro);
}
void HUD::ContinueTo2ndLevel() {
  ShowInterstitial();
  Scenes::LoadScene(scene::kLevel2Intro);
}
void HUD::ContinueTo3rdLevel() {
  ShowInterstitial();
  Scenes::LoadScene(scene::kLevel3Intro);
}
void HUD::ShowMenuScreen() {
  ShowInterstitial();
  Scenes::LoadScene(scene::kMenu);
}
void HUD::ShowGameCompleteScreen() { Scenes::LoadScene(scene::kGameComplete); }

void HUD::ShareToFB() {
  if (FBObject) SendMessage(FBObject, "InitializeFaceBook", Value(scorefinal));
}

void HUD::SendScore(int Score) {
  // Captures nothing that may die with the scene, so the result is logged even after the scene has gone.
  GameServices::ReportScore(int64_t(Score), Settings::Get("leaderboard.id"),
                            [](bool ok) { Log::Write(ok ? "Score posted Successfully" : "Score posting failed"); });
}
