/*
 * Runs the immediate-mode menus, where drawing a button and reacting to it are one call inside
 * OnGUI. MenuScript reads the saved progress from Prefs, slides its title in from Update and uses
 * a few flags to decide which panel covers the menu; Play and Load then choose the scene.
 * ModeSelectScriptOld notes a target scene and loads it after a short wait. MainGui signs in to
 * the game services, and MoreButtonScript swaps two groups of objects.
 */
#include "menus/Legacy.h"

#include <cmath>

#include "menus/SavedGame.h"
#include "game/ScaledRect.h"
#include "game/SceneTable.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/GameServices.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace {
// Shortens the many calls that place things in the menus' own coordinates, where the full backdrop
// is 768 by 1024.
Rect S(float x, float y, float w, float h) { return ScaledRect::scaledRect(x, y, w, h); }
}  // namespace

// ---- MenuScript

void MenuScript::Start() {
  // Eight percent of the screen width, cut to a whole number: a width of 768 gives 61.
  TextStyle.fontSize = int(float(Screen::width()) * 0.08f);
  cs = FindObject("LeaderBoard");
  PausedFromGame = Prefs::Get(keys::PausedFromGame, "false");
  // Coming from anywhere but a paused game turns the sound back on. This has to precede the read
  // of SoundEnabled below, which then picks up the 1 just written; after a pause the player's own
  // setting survives.
  if (PausedFromGame == "false") Prefs::Set(keys::SoundEnabled, 1);
  if (Prefs::Has(keys::HighPerformanceMode)) HighPerformanceMode = Prefs::Get(keys::HighPerformanceMode) == 1;
  else Prefs::Set(keys::HighPerformanceMode, 0);
  if (Prefs::Has(keys::SoundEnabled)) SoundEnabled = Prefs::Get(keys::SoundEnabled) == 1;
  AudioListener::setVolume(SoundEnabled ? 1.f : 0.f);
  GameOverBy = Prefs::Get(keys::GameOverBy, "New");
  GameLevel = Prefs::Get(keys::CurrentGameLevel, 0);
  Log::Write("Game Level" + std::to_string(GameLevel));
  // "New" means no run's end is on record, and any other stored value makes the player "Old".
  // OnGUI derives it again on each pass.
  Player = GameOverBy == "New" ? "New" : "Old";
}

void MenuScript::Update() {
  // The flag stays up until the exit question is answered, as the key press itself lasts one frame
  // only.
  if (Input::backKeyDown()) IsBackButtonPressed = true;
  if (TitleY < 15) TitleY += 10;
  // Cuts off an overshoot: 8 becomes 18 and then 15. Since exactly 15 is assigned, the equality
  // test below can be relied on.
  if (TitleY > 15) TitleY = 15;
  CustomRect = S(7, TitleY, 761, 381);
  // Once at rest the title bobs by up to 5. The offset is added after scaling, so it is in screen
  // units and not in menu coordinates.
  if (TitleY == 15) CustomRect.y += std::sin(Time::timeSinceLevelLoad() * 8) * 5;
}

// Draws the shared backing of the menu's panels. A null question leaves out the label, which is
// how the settings panel uses it.
void MenuScript::DrawPanel(const char* question, float labelY) {
  GUI::DrawTexture(S(0, 0, 768, 1091), Hud(0));
  GUI::DrawTexture(S(3, 70, 768, 1024), Hud(4));
  if (question) GUI::Label(S(87, labelY, 600, 300), question, TextStyle);
}

// Decides between starting at once and asking first. An old player below level 3 starts directly.
// From level 3 on, a run that ended in "LevelUp" asks, while "Crash" and "Busted" ask only from
// level 5: a crash at level 4 starts straight away, one at level 5 brings up the question.
void MenuScript::Play() {
  if (Player == "Old" && GameLevel < 3) {
    Scenes::LoadScene(scene::kLevel1Intro);
    return;
  }
  if ((Player == "Old" && GameOverBy == "LevelUp") ||
      (GameLevel >= 5 && (GameOverBy == "Crash" || GameOverBy == "Busted"))) {
    Log::Write("Load game confirmation");
    // Only raises the flag. OnGUI draws the question, and it also requires level 3 or higher,
    // which the early return above has already ensured for an old player.
    ClearGameConfirmScreenEnabled = true;
    return;
  }
  Scenes::LoadScene(scene::kLevel1Intro);
}

void MenuScript::Load() {
  // Reads the level and its name afresh, so the scene is chosen from what is stored now.
  if (GameOverBy == "LevelUp" || GameOverBy == "Crash" || GameOverBy == "Busted") {
    GameLevel = Prefs::Get(keys::CurrentGameLevel);
    GameLevelName = Prefs::Get(keys::CurrentGameLevelName);
  }
  NewLevel = true;
  const int next = saved::ResumeScene(GameOverBy, GameLevel, GameLevelName);
  // A negative result means there is no scene to resume, and the menu stays.
  if (next >= 0) Scenes::LoadScene(next);
}

void MenuScript::OnGUI() {
  // Read again on every pass, so the buttons below follow the stored progress and not the values
  // from Start.
  GameLevel = Prefs::Get(keys::CurrentGameLevel);
  GameOverBy = Prefs::Get(keys::GameOverBy, "New");
  Player = GameOverBy == "New" ? "New" : "Old";

  GUI::contentColor = Color::Black();
  GUI::skin = &guiSkin;
  // A missing texture is passed as null, so a short list does not lead to a read past its end.
  GUI::DrawTexture(S(0, 0, 768, 1024), MenuTextures.size() > 0 ? MenuTextures[0] : nullptr);
  GUI::DrawTexture(CustomRect, MenuTextures.size() > 1 ? MenuTextures[1] : nullptr);
  GUI::Label(S(600, 915, 200, 100), Version, BuildTextStyle);

  // How far the title still is from its resting place, and the buttons slide with it. At TitleY
  // -85 it is -100, which puts Settings 100 to the right, Play and Load 100 lower and Leaderboard
  // 100 to the left. At 15 it is 0 and all are in place.
  const float s = TitleY - 15;
  // A back press while the settings are open is kept, and the question appears once they close.
  if (IsBackButtonPressed && !IsSettingsClicked) {
    DrawPanel("Do you want to exit game? ", 330);
    if (GUI::Button(S(200, 550, 150, 150), "", "Yes")) {
      IsBackButtonPressed = false;
      Application::Quit();
    }
    if (GUI::Button(S(450, 550, 150, 150), "", "No")) IsBackButtonPressed = false;
  }
  if (!IsSettingsClicked) {
    if (GUI::Button(S(550 - s, 710, 196, 145), "", "Settings")) IsSettingsClicked = true;
  } else {
    DrawPanel(nullptr, 0);
    // The toggle returns the current state, which is stored and applied on each pass while the
    // panel is open. The change is therefore heard at once and needs no confirming button.
    SoundEnabled = GUI::Toggle(S(100, 400, 600, 50), SoundEnabled, "  Sound");
    Prefs::Set(keys::SoundEnabled, SoundEnabled ? 1 : 0);
    AudioListener::setVolume(SoundEnabled ? 1.f : 0.f);
    HighPerformanceMode = GUI::Toggle(S(100, 500, 600, 100), HighPerformanceMode, "  Visual Effects");
    Prefs::Set(keys::HighPerformanceMode, HighPerformanceMode ? 1 : 0);
    if (GUI::Button(S(230, 700, 328, 234), "", "Back")) IsSettingsClicked = false;
  }

  // Worked out after the buttons above, so a flag they changed counts in this same pass.
  const bool confirming =
      ClearGameConfirmScreenEnabled && !IsBackButtonPressed && !IsSettingsClicked && GameLevel >= 3;
  // The main buttons exist only while no panel covers them, otherwise a press on a panel could
  // also reach a button beneath it.
  const bool noPanel = !IsBackButtonPressed && !IsSettingsClicked && !confirming;
  if (noPanel) {
    // Play may raise the confirmation flag, but `confirming` is already fixed for this pass, so
    // the question first shows on the next one.
    if (GUI::Button(S(215, 650 - s, 360, 240), "", "Play")) Play();
    if (GUI::Button(S(s + 40, 715, 178, 150), "", "Leaderboard")) SendMessage(cs, "ShowScoreBoard");
    // Offered is asked first, so without a game to resume the button is not even drawn.
    if (saved::Offered(GameLevel, GameOverBy) && GUI::Button(S(300, 870 - s, 249, 166), "", "Load")) Load();
  }
  if (confirming) {
    DrawPanel("This will delete your previous saved game. Do you want to start a new game? ", 380);
    if (GUI::Button(S(220, 620, 150, 150), Hud(1))) ClearGameConfirmScreenEnabled = false;
    if (GUI::Button(S(420, 620, 150, 150), Hud(2))) {
      // The old progress is deleted before the scene loads, so the intro starts without it.
      keys::DeleteForNewGame();
      Scenes::LoadScene(scene::kLevel1Intro);
    }
  }
}

// Draws only the backdrop and the title, with no buttons and no change of state.
void MenuScript::ShowMenuScreen() {
  GUI::DrawTexture(S(0, 0, 768, 1024), MenuTextures.size() > 0 ? MenuTextures[0] : nullptr);
  GUI::DrawTexture(CustomRect, MenuTextures.size() > 1 ? MenuTextures[1] : nullptr);
}

// ---- ModeSelectScriptOld

void ModeSelectScriptOld::Update() {
  if (Input::backKeyDown()) Scenes::LoadScene(scene::kStartup);
  StartCoroutine(LoadAfterPause());
}

// Ends at once until a mode has been picked. The half second then gives OnGUI time to show
// "LOADING" before the scene changes.
Routine ModeSelectScriptOld::LoadAfterPause() {
  if (!gameLoading) co_return;
  co_await WaitForSeconds(0.5f);
  Scenes::LoadScene(targetLevelId);
}

void ModeSelectScriptOld::OnGUI() {
  GUI::contentColor = Color::Black();
  GUI::skin = &guiSkin;
  GUI::DrawTexture(S(0, 0, 768, 1024), BgTexture);
  // Returning here removes the mode buttons, so the target cannot change once loading has begun.
  if (gameLoading) {
    GUI::contentColor = Color::White();
    GUI::Label(S(384, 850, 0, 0), "LOADING", TextStyle);
    return;
  }
  struct Mode {
    float y;
    bool enabled;
    const char* on;
    const char* off;
    int target;
  };
  // Each row holds its height on the screen, its state, two names of which the state picks one,
  // and the index of the scene to load. The indices do not follow the rows: the last one loads 3
  // and the second loads 4.
  const Mode modes[] = {
      {50, AutoCrashModeEnabled, "AutoCrashModeEnabled", "AutoCrashModeDisabled", 2},
      {240, AutoModeEnabled, "AutoModeEnabled", "AutoModeDisabled", 4},
      {430, PoliceModeEnabled, "PoliceModeEnabled", "PoliceModeDisabled", 5},
      {620, PoliticianModeEnabled, "PoliticianModeEnabled", "PoliticianModeDisabled", 6},
      {810, ObstacleModeEnabled, "ObstacleModeEnabled", "ObstacleModeDisabled", 3},
  };
  for (const Mode& m : modes) {
    if (GUI::Button(S(204, m.y, 360, 240), "", m.enabled ? m.on : m.off)) {
      targetLevelId = m.target;
      gameLoading = true;
    }
  }
}

// ---- MainGui

void MainGui::Update() {
  // Allows one request at a time and none once signed in. After a failure the callback lowers the
  // flag, so the next Update asks again.
  if (mWaitingForAuth || GameServices::IsAuthenticated()) return;
  // Set before the call, because a callback that ran immediately would otherwise have its false
  // overwritten.
  mWaitingForAuth = true;
  // The callback holds a Ref and tests it, since the answer may come after this component is gone.
  GameServices::Authenticate(handle(), [self = Ref<MainGui>(this)](bool success) {
    if (!self) return;
    self->mWaitingForAuth = false;
    self->mStatusText = success ? "Welcome " + GameServices::UserName() : std::string("Authentication failed.");
  });
}

// ---- MoreButtonScript

void MoreButtonScript::OnGUI() {
  if (!GUI::Button(Rect(Position_x, Position_y, 100, 25), MoreButton)) return;
  // The button's own text is the state. It is read before being changed, and any text other than
  // exactly "More ->" counts as the second page.
  const bool more = MoreButton == "More ->";
  MoreButton = more ? "<- Back" : "More ->";
  // Going to "more" hides these six and shows the three below, and going back does the reverse.
  // Empty slots are skipped.
  for (GameObject* b : {B1.get(), B2.get(), B3.get(), B4.get(), B5.get(), B6.get()})
    if (b) b->SetActive(!more);
  for (GameObject* b : {B7.get(), B8.get(), B9.get()})
    if (b) b->SetActive(more);
}

// ---- Registration

void MenuScript::Reflect(TypeBuilder<MenuScript>& t) {
  using M = MenuScript;
  // The strings are the names the fields are reached by, and the compiler does not compare them
  // with the members. ShowMenuScreen is the only method offered by name.
  t.field("BuildTextStyle", &M::BuildTextStyle)
      .field("TextStyle", &M::TextStyle)
      .field("DescsTextStyle", &M::DescsTextStyle)
      .field("guiSkin", &M::guiSkin)
      .field("MenuTextures", &M::MenuTextures)
      .field("SoundEnabled", &M::SoundEnabled)
      .field("HighPerformanceMode", &M::HighPerformanceMode)
      .field("GameOverBy", &M::GameOverBy)
      .field("GameLevel", &M::GameLevel)
      .field("GameLevelName", &M::GameLevelName)
      .field("NewLevel", &M::NewLevel)
      .field("ScoreOld", &M::ScoreOld)
      .field("PausedFromGame", &M::PausedFromGame)
      .field("HudTextures", &M::HudTextures)
      .field("TitleY", &M::TitleY)
      .field("CustomRect", &M::CustomRect)
      .field("IsBackButtonPressed", &M::IsBackButtonPressed)
      .field("cs", &M::cs)
      .field("Player", &M::Player)
      .field("PlayButtonClicked", &M::PlayButtonClicked)
      .field("ClearGameConfirmScreenEnabled", &M::ClearGameConfirmScreenEnabled)
      .field("ClickedNo", &M::ClickedNo)
      .field("AdCalled", &M::AdCalled)
      .field("AdClosed", &M::AdClosed)
      .field("LoadingTextures", &M::LoadingTextures)
      .field("AdTimer", &M::AdTimer)
      .field("AdTimeOutTime", &M::AdTimeOutTime)
      .field("LoaderTextureCount", &M::LoaderTextureCount)
      .field("TextureDisplayTime", &M::TextureDisplayTime)
      .field("Speed", &M::Speed)
      .field("IsSettingsClicked", &M::IsSettingsClicked)
      .field("Version", &M::Version)
      .op("ShowMenuScreen", &M::ShowMenuScreen);
}

void ModeSelectScriptOld::Reflect(TypeBuilder<ModeSelectScriptOld>& t) {
  using M = ModeSelectScriptOld;
  // Fields only: picking and loading a mode happens entirely through OnGUI and Update.
  t.field("TextStyle", &M::TextStyle)
      .field("guiSkin", &M::guiSkin)
      .field("AutoCrashModeEnabled", &M::AutoCrashModeEnabled)
      .field("AutoModeEnabled", &M::AutoModeEnabled)
      .field("PoliceModeEnabled", &M::PoliceModeEnabled)
      .field("PoliticianModeEnabled", &M::PoliticianModeEnabled)
      .field("ObstacleModeEnabled", &M::ObstacleModeEnabled)
      .field("BgTexture", &M::BgTexture)
      .field("AutoCrashModeUnlocked", &M::AutoCrashModeUnlocked)
      .field("AutoCrashModeLocked", &M::AutoCrashModeLocked)
      .field("AutoModeUnlocked", &M::AutoModeUnlocked)
      .field("AutoModeLocked", &M::AutoModeLocked)
      .field("PoliceModeUnlocked", &M::PoliceModeUnlocked)
      .field("PoliceModeLocked", &M::PoliceModeLocked)
      .field("PoliticianModeUnlocked", &M::PoliticianModeUnlocked)
      .field("PoliticianModeLocked", &M::PoliticianModeLocked)
      .field("ObstacleModeUnlocked", &M::ObstacleModeUnlocked)
      .field("ObstacleModeLocked", &M::ObstacleModeLocked)
      .field("gameLoading", &M::gameLoading)
      .field("targetLevelId", &M::targetLevelId);
}

void MainGui::Reflect(TypeBuilder<MainGui>& t) {
  // Exposes the sign-in state and the last status text, which the callback fills in.
  t.field("mWaitingForAuth", &MainGui::mWaitingForAuth).field("mStatusText", &MainGui::mStatusText);
}

void MoreButtonScript::Reflect(TypeBuilder<MoreButtonScript>& t) {
  using M = MoreButtonScript;
  // The starting text belongs to the data here, and it decides which way the first press switches.
  t.field("MoreButton", &M::MoreButton)
      .field("Position_x", &M::Position_x)
      .field("Position_y", &M::Position_y)
      .field("B1", &M::B1).field("B2", &M::B2).field("B3", &M::B3)
      .field("B4", &M::B4).field("B5", &M::B5).field("B6", &M::B6)
      .field("B7", &M::B7).field("B8", &M::B8).field("B9", &M::B9);
}
