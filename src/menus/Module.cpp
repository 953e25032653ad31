/*
 * Registers the menu component classes by name, in a single call that takes in every menu header.
 */
#include "menus/Module.h"
#include "menus/ControlsScreen.h"
#include "menus/KeysScreen.h"
#include "menus/Layout.h"
#include "menus/Legacy.h"
#include "menus/LevelComplete.h"
#include "menus/LocalBoardScreen.h"
#include "menus/ModeCarousel.h"
#include "menus/NewMenuScript.h"
#include "menus/Startup.h"

// Each string repeats its class name but is a separate literal, so renaming a class leaves the
// registered name as it was until the string is changed too. A new menu component needs its header
// included above and its own line here.
void RegisterMenuTypes() {
  RegisterClass<GameServiceScript>("GameServiceScript");
  RegisterClass<SplashScript>("SplashScript");
  RegisterClass<LoaderScript>("LoaderScript");
  RegisterClass<NewMenuScript>("NewMenuScript");
  RegisterClass<ControlsScreen>("ControlsScreen");
  RegisterClass<KeysScreen>("KeysScreen");
  RegisterClass<LocalBoardScreen>("LocalBoardScreen");
  // The shared bases ModeCarousel and LevelIntro are registered in their own right, ahead of the
  // screens that name them as base in Reflect.
  RegisterClass<ModeCarousel>("ModeCarousel");
  RegisterClass<LevelIntro>("LevelIntro");
  RegisterClass<ModeSelectScript>("ModeSelectScript");
  RegisterClass<Level2ModeSelect>("Level2ModeSelect");
  RegisterClass<Level3ModeSelectScript>("Level3ModeSelectScript");
  RegisterClass<Level4ModeSelect>("Level4ModeSelect");
  RegisterClass<LevelCompleteScript>("LevelCompleteScript");
  RegisterClass<Level1CompleteScript>("Level1CompleteScript");
  RegisterClass<MenuScript>("MenuScript");
  RegisterClass<ModeSelectScriptOld>("ModeSelectScriptOld");
  RegisterClass<MainGui>("MainGui");
  RegisterClass<MoreButtonScript>("MoreButtonScript");
  RegisterClass<Scale>("Scale");
  RegisterClass<PlaceUIElementAtWorldPosition>("PlaceUIElementAtWorldPosition");
  RegisterClass<ButtonPressEvent>("ButtonPressEvent");
  RegisterClass<PressHandler>("PressHandler");
  RegisterClass<DemoScript>("DemoScript");
  RegisterClass<AnimateStar>("AnimateStar");
  RegisterClass<InternetChecker>("InternetChecker");
}
