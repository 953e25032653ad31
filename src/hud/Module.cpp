/*
 * Builds the by-name description of the on-screen classes. HUD::Reflect and ShareScore::Reflect
 * fill a TypeBuilder with fields and callable operations, each pairing a string with a pointer to
 * the member. RegisterHudTypes then enters five component classes in the reflection table under
 * their own names. TouchSteerButtons and MeterCount describe themselves beside their own code, so
 * a change to their fields belongs there and not here.
 */
#include "hud/Module.h"
#include "hud/HUD.h"
#include "hud/HighScoreEntry.h"
#include "hud/MeterCount.h"
#include "hud/ShareScore.h"
#include "hud/TouchSteerButtons.h"
#include "platform/Ui.h"
#include "run/World.h"

// Pairs names with members in two groups: data through `field`, then methods through `op`. The
// compiler checks each member pointer but not the string beside it, so renaming a member in C++
// leaves its old name standing in the table until the string is edited too. A new HUD member stays
// unknown to the table until it gets a line here.
void HUD::Reflect(TypeBuilder<HUD>& t) {
  // One entry differs from the rest: "tex" is read-only and goes through a lambda that returns the
  // raw pointer from `h.tex.get()`, so whoever reads it sees the texture and takes no ownership.
  // "Tex" a line later is another member with an entry of its own. The two names differ only in
  // case, so they must not be merged or recased.
  t.field("SoundOnOffSprites", &HUD::SoundOnOffSprites)
      .field("ScoreTextLevelUp", &HUD::ScoreTextLevelUp)
      .field("ScoreMultiplierText", &HUD::ScoreMultiplierText)
      .field("ScoreOnUI", &HUD::ScoreOnUI)
      .field("PauseButton", &HUD::PauseButton)
      .field("SoundButton", &HUD::SoundButton)
      .field("PauseUI", &HUD::PauseUI)
      .field("GameOverByCrashUI", &HUD::GameOverByCrashUI)
      .field("LevelUpScreen", &HUD::LevelUpScreen)
      .field("VideoAdConfirmationScreen", &HUD::VideoAdConfirmationScreen)
      .field("Meter", &HUD::Meter)
      .field("Meter2", &HUD::Meter2)
      .field("ScoreTextGO", &HUD::ScoreTextGO)
      .field("scoreText", &HUD::scoreText)
      .field("VehicleSmoke", &HUD::VehicleSmoke)
      .field("isRetryButtonTapped", &HUD::isRetryButtonTapped)
      .field("WorldScript", &HUD::WorldScript)
      .field("guiSkin", &HUD::guiSkin)
      .field("HudTextures", &HUD::HudTextures)
      .field("TextStyle", &HUD::TextStyle)
      .field("ScoreStyle", &HUD::ScoreStyle)
      .field("DescTextStyle", &HUD::DescTextStyle)
      .field("WantedLevel", &HUD::WantedLevel)
      .field("Level1Up", &HUD::Level1Up)
      .field("Level2Up", &HUD::Level2Up)
      .field("Level3Up", &HUD::Level3Up)
      .field("Level3Down", &HUD::Level3Down)
      .field("Level4Up", &HUD::Level4Up)
      .field("GameOver", &HUD::GameOver)
      .field("AmbulanceMode", &HUD::AmbulanceMode)
      .field("Busted", &HUD::Busted)
      .field("Paused", &HUD::Paused)
      .field("FirstCrash", &HUD::FirstCrash)
      .field("SoundEnabled", &HUD::SoundEnabled)
      .field("DescTexture", &HUD::DescTexture)
      .field("scorefinal", &HUD::scorefinal)
      .field("TweenY", &HUD::TweenY)
      .field("GoPanelY", &HUD::GoPanelY)
      .field("Hero", &HUD::Hero)
      .field("fontSize", &HUD::fontSize)
      .field("screenCaptured", &HUD::screenCaptured)
      .readonly<const Texture*>("tex", [](const HUD& h) -> const Texture* { return h.tex.get(); })
      .field("Tex", &HUD::Tex)
      .field("GameOverScoreTextStyle", &HUD::GameOverScoreTextStyle)
      .field("ctime", &HUD::ctime)
      .field("scorenew", &HUD::scorenew)
      .field("coinreleased", &HUD::coinreleased)
      .field("gameOverTriggered", &HUD::gameOverTriggered)
      .field("AdScriptGO", &HUD::AdScriptGO)
      .field("TopTenGO", &HUD::TopTenGO)
      .field("GameOverBy", &HUD::GameOverBy)
      .field("FBObject", &HUD::FBObject)
      .op("PauseGame", &HUD::PauseGame)
      .op("ResumeGame", &HUD::ResumeGame)
      .op("SoundIconPressed", &HUD::SoundIconPressed)
      .op("CoinDetails", &HUD::CoinDetails)
      .op("SetGameOver", &HUD::SetGameOver)
      .op("SetBustedGameOver", &HUD::SetBustedGameOver)
      .op("captureScreen", &HUD::captureScreen)
      .op("captureBustedScreen", &HUD::captureBustedScreen)
      .op("captureScreenWithOutAdChecking", &HUD::captureScreenWithOutAdChecking)
      .op("GameOverByCrash", &HUD::GameOverByCrash)
      .op("GameOverByBusted", &HUD::GameOverByBusted)
      .op("CloseVideoAdConfirmationScreen", &HUD::CloseVideoAdConfirmationScreen)
      .op("OpenGameOverScreen", &HUD::OpenGameOverScreen)
      .op("ContinueGameAfterRewardedVideo", &HUD::ContinueGameAfterRewardedVideo)
      .op("RetryGame", &HUD::RetryGame)
      .op("GotoMenu", &HUD::GotoMenu)
      .op("RetryGameAfterAdIsClosed", &HUD::RetryGameAfterAdIsClosed)
      .op("GoToMenuAfterAdIsClosed", &HUD::GoToMenuAfterAdIsClosed)
      .op("ContinueGameToAmbulanceMode", &HUD::ContinueGameToAmbulanceMode)
      .op("capturePausedScreen", &HUD::capturePausedScreen)
      .op("SetLevelUp", &HUD::SetLevelUp)
      .op("SetLevel2Up", &HUD::SetLevel2Up)
      .op("SetLevel3Up", &HUD::SetLevel3Up)
      .op("SetLevel4Up", &HUD::SetLevel4Up)
      .op("SetLevel3Down", &HUD::SetLevel3Down)
      .op("captureLevelUpScreen", &HUD::captureLevelUpScreen)
      .op("captureLevel2UpScreen", &HUD::captureLevel2UpScreen)
      .op("captureLevel3UpScreen", &HUD::captureLevel3UpScreen)
      .op("captureLevel4UpScreen", &HUD::captureLevel4UpScreen)
      .op("captureLevel3DownScreen", &HUD::captureLevel3DownScreen)
      .op("ShowLevel1UpScreen", &HUD::ShowLevel1UpScreen)
      .op("ShowLevel2UpScreen", &HUD::ShowLevel2UpScreen)
      .op("ShowLevel3UpScreen", &HUD::ShowLevel3UpScreen)
      .op("ShowLevel4UpScreen", &HUD::ShowLevel4UpScreen)
      .op("ContinueTo1stLevel", &HUD::ContinueTo1stLevel)
      .op("ContinueTo2ndLevel", &HUD::ContinueTo2ndLevel)
      .op("ContinueTo3rdLevel", &HUD::ContinueTo3rdLevel)
      .op("ShowMenuScreen", &HUD::ShowMenuScreen)
      .op("ShowGameCompleteScreen", &HUD::ShowGameCompleteScreen)
      .op("ShareToFB", &HUD::ShareToFB)
      .op("SendScore", &HUD::SendScore);
}

// Exposes the wording and timing of the notice together with the state it leaves behind
// (`lastShared`, `noticeTimeLeft`, `lastCopied`), so the outcome of a share can be looked up by
// name as well as its settings.
void ShareScore::Reflect(TypeBuilder<ShareScore>& t) {
  // The single operation, "InitializeFaceBook", is the name under which the final score arrives.
  // It takes the score as an int, and the string has to stay as it is for callers that reach the
  // method by name.
  t.field("ShareText", &ShareScore::ShareText)
      .field("NoticeText", &ShareScore::NoticeText)
      .field("FailedText", &ShareScore::FailedText)
      .field("NoticeSeconds", &ShareScore::NoticeSeconds)
      .field("NoticeStyle", &ShareScore::NoticeStyle)
      .field("lastShared", &ShareScore::lastShared)
      .field("noticeTimeLeft", &ShareScore::noticeTimeLeft)
      .field("lastCopied", &ShareScore::lastCopied)
      .op("InitializeFaceBook", &ShareScore::InitializeFaceBook);
}

// Must run before anything looks these classes up by name. A new component of this folder needs
// its own line here, besides a static Reflect like the one these classes have.
void RegisterHudTypes() {
  // The string is the key in the table, independent of the C++ name in the angle brackets.
  // Renaming the class alone therefore keeps the key, while changing the string changes what a
  // lookup has to ask for.
  RegisterClass<HUD>("HUD");
  RegisterClass<TouchSteerButtons>("TouchSteerButtons");
  RegisterClass<HighScoreEntry>("HighScoreEntry");
  RegisterClass<ShareScore>("ShareScore");
  RegisterClass<MeterCount>("MeterCount");
}
