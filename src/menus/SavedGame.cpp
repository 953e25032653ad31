/*
 * Decides from the last outcome, level and level name whether a saved game can be resumed and
 * where, using no state of its own.
 */
#include "menus/SavedGame.h"

#include "game/SceneTable.h"

namespace saved {

namespace {
bool CrashOrBust(std::string_view by) { return by == "Crash" || by == "Busted"; }
}  // namespace

bool Offered(int gameLevel, std::string_view gameOverBy) {
  // For example, (3, "LevelUp") and (5, "Crash") give true, but (4, "Crash") gives false.
  return gameLevel >= 3 && (gameOverBy == "LevelUp" || (gameLevel >= 5 && CrashOrBust(gameOverBy)));
}

int ResumeScene(std::string_view by, int level, std::string_view name) {
  using namespace scene;
  if (by == "New") return kLevel1Intro;
  if (by == "LevelDown") return kLevel2Intro;
  struct Row {
    int level;
    const char* name;
    int afterLevelUp;
    int afterCrash;
  };
  static constexpr Row rows[] = {
      {kAutoMode, kAutoModeName, kLevel2Intro, kLevel1Intro},
      {kTaxiMode, kTaxiModeName, kLevel3Intro, kLevel2Intro},
      {kPoliticianMode, kPoliticianModeName, kLevel1Intro, kLevel4Intro},
      {kAmbulanceMode, kAmbulanceModeName, kLevel3Intro, kLevel1Intro},
  };
  const bool levelUp = by == "LevelUp";
  if (!levelUp && !CrashOrBust(by)) return -1;
  // Level and name must both match. A kTaxiMode record resumes at kLevel3Intro after "LevelUp" and
  // at kLevel2Intro after "Busted".
  for (const Row& r : rows)
    if (r.level == level && name == r.name) return levelUp ? r.afterLevelUp : r.afterCrash;
  return -1;
}

}  // namespace saved
