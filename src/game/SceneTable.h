#pragma once
/// The chain of scenes by build index and every key the game keeps in the preference store.
#include "platform/Prefs.h"

namespace scene {
inline constexpr int kStartup = 0;
inline constexpr int kMenu = 1;
inline constexpr int kLevel1Intro = 2;
inline constexpr int kAutoMode = 3;  ///< level 1: auto-rickshaw
inline constexpr int kLevel2Intro = 4;
inline constexpr int kTaxiMode = 5;  ///< level 2: hacked driverless taxi
inline constexpr int kLevel3Intro = 6;
inline constexpr int kPoliticianMode = 7;  ///< level 3: politician's car
inline constexpr int kLevel4Intro = 8;
inline constexpr int kAmbulanceMode = 9;  ///< level 4: ambulance
inline constexpr int kGameComplete = 10;

/// The names the game compares (the other scenes' names are free).
inline constexpr const char* kAutoModeName = "AutoMode";
inline constexpr const char* kTaxiModeName = "TaxiMode";
inline constexpr const char* kPoliticianModeName = "PoliticianMode";
inline constexpr const char* kAmbulanceModeName = "AmbulanceMode";

inline constexpr bool IsGameScene(int index) { return index == 3 || index == 5 || index == 7 || index == 9; }
}  // namespace scene

namespace keys {
// The saved game.
inline constexpr IntKey CurrentGameLevel{"CurrentGameLevel"};
inline constexpr StringKey CurrentGameLevelName{"CurrentGameLevelName"};
inline constexpr StringKey GameOverBy{"GameOverBy"};
inline constexpr IntKey Score{"Score"};
inline constexpr IntKey AutoModeScore{"AutoModeScore"};
inline constexpr IntKey TaxiModeScore{"TaxiModeScore"};
// The settings.
inline constexpr IntKey SoundEnabled{"SoundEnabled"};
inline constexpr IntKey HighPerformanceMode{"HighPerformanceMode"};
inline constexpr StringKey PausedFromGame{"PausedFromGame"};
// Flags and counters.
inline constexpr StringKey FirstCrash{"firstcrash"};
inline constexpr StringKey FirstCrashConvoy{"firstcrashconvoy"};
inline constexpr IntKey MovementCount{"Movement Count"};
inline constexpr IntKey CurrentCoins{"CurrentCoins"};

inline constexpr IntKey kIntKeys[] = {CurrentGameLevel, Score, AutoModeScore, TaxiModeScore, SoundEnabled,
                                     HighPerformanceMode, MovementCount, CurrentCoins};
inline constexpr StringKey kStringKeys[] = {CurrentGameLevelName, GameOverBy, PausedFromGame, FirstCrash,
                                           FirstCrashConvoy};

/// Declares the type of every key to the store (done once at start-up).
inline void DeclareAll() {
  for (IntKey k : kIntKeys) Prefs::Declare(k);
  for (StringKey k : kStringKeys) Prefs::Declare(k);
}

/// A new game: the progress, the two settings and the flags above go. The player's own choices (the
/// controls screen's, the remembered name, the help card seen) are not the game's to forget.
inline void DeleteForNewGame() {
  for (IntKey k : kIntKeys) Prefs::Delete(k);
  for (StringKey k : kStringKeys) Prefs::Delete(k);
}

/// The record a crash in scene 9 or a completed level 3 removes.
inline void DeleteSavedGame() {
  Prefs::Delete(CurrentGameLevel);
  Prefs::Delete(CurrentGameLevelName);
  Prefs::Delete(GameOverBy);
  Prefs::Delete(FirstCrash);
  Prefs::Delete(FirstCrashConvoy);
  Prefs::Delete(Score);
}
}  // namespace keys
