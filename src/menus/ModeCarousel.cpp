/*
 * Holds what the mode screens share: text sizing, the level intros' back key and scene loading,
 * and the registration of their fields. A derived screen calls Prepare from its Start, and its own
 * load method passes a scene number to LevelIntro::Play.
 */
#include "menus/ModeCarousel.h"

#include "game/SceneTable.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"

void ModeCarousel::Prepare(float titleFactor, float descFactor) {
  dragging = false;
  dragMoved = false;
  TextStyle.fontSize = int(float(Screen::width()) * titleFactor);
  DescTextStyle.fontSize = int(float(Screen::width()) * descFactor);
}

void LevelIntro::Update() {
  if (Input::backKeyDown()) Scenes::LoadScene(scene::kMenu);
}

// targetLevelId is set before the load so that the field agrees with the scene asked for.
void LevelIntro::Play(int gameScene, bool logClick) {
  if (logClick) Log::Write("Clicked on Play button");
  targetLevelId = gameScene;
  Scenes::LoadScene(gameScene);
}

void ModeSelectScript::Start() {
  Prepare(0.12f, 0.07f);
  Log::Write("Sound: " + std::to_string(Prefs::Get(keys::SoundEnabled, 0)));
}

// Derived screens reach these fields through base<ModeCarousel>() or base<LevelIntro>(), so a
// field added here serves them all.
void ModeCarousel::Reflect(TypeBuilder<ModeCarousel>& t) {
  using M = ModeCarousel;
  t.field("TextStyle", &M::TextStyle)
      .field("DescTextStyle", &M::DescTextStyle)
      .field("guiSkin", &M::guiSkin)
      .field("AutoCrashModeEnabled", &M::AutoCrashModeEnabled)
      .field("AutoModeEnabled", &M::AutoModeEnabled)
      .field("PoliceModeEnabled", &M::PoliceModeEnabled)
      .field("PoliticianModeEnabled", &M::PoliticianModeEnabled)
      .field("ObstacleModeEnabled", &M::ObstacleModeEnabled)
      .field("leftX", &M::leftX)
      .field("BgTexture", &M::BgTexture)
      .field("DescTexture", &M::DescTexture)
      .field("LockedTexture", &M::LockedTexture)
      .field("ObstacleModeIcon", &M::ObstacleModeIcon)
      .field("PoliceModeIcon", &M::PoliceModeIcon)
      .field("PoliticianModeIcon", &M::PoliticianModeIcon)
      .field("AutoModeIcon", &M::AutoModeIcon)
      .field("AutoCrashModeIcon", &M::AutoCrashModeIcon)
      .field("gameLoading", &M::gameLoading)
      .field("targetLevelId", &M::targetLevelId)
      .field("targetLeftX", &M::targetLeftX)
      .field("fp", &M::fp)
      .field("lp", &M::lp)
      .field("dragging", &M::dragging)
      .field("dragMoved", &M::dragMoved)
      .field("titles", &M::titles)
      .field("descs", &M::descs);
}

// Adds just its own load method; the fields come through LevelIntro from ModeCarousel. The three
// below follow the same pattern.
void ModeSelectScript::Reflect(TypeBuilder<ModeSelectScript>& t) {
  t.base<LevelIntro>().op("LoadAutoLevel", &ModeSelectScript::LoadAutoLevel);
}
void Level2ModeSelect::Reflect(TypeBuilder<Level2ModeSelect>& t) {
  t.base<LevelIntro>().op("LoadTaxiLevel", &Level2ModeSelect::LoadTaxiLevel);
}
void Level3ModeSelectScript::Reflect(TypeBuilder<Level3ModeSelectScript>& t) {
  t.base<LevelIntro>().op("LoadPoliticianLevel", &Level3ModeSelectScript::LoadPoliticianLevel);
}
void Level4ModeSelect::Reflect(TypeBuilder<Level4ModeSelect>& t) {
  t.base<LevelIntro>().op("LoadAmbulanceLevel", &Level4ModeSelect::LoadAmbulanceLevel);
}
