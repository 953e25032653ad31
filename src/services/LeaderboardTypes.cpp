/*
 * Registers five components under names equal to their class names, in the second of the two
 * groups that RegisterGameServiceTypes runs.
 */
#include "services/AdLoad.h"
#include "services/AdsDemoScript.h"
#include "services/LeaderBoardAlt.h"
#include "services/ReportScore.h"
#include "services/ServiceTypes.h"
#include "services/ShowLeaderboard.h"

void RegisterLeaderboardAndBannerTypes() {
  RegisterClass<ShowLeaderboard>("ShowLeaderboard");
  RegisterClass<LeaderBoardAlt>("LeaderBoardAlt");
  RegisterClass<ReportScore>("ReportScore");
  RegisterClass<AdsDemoScript>("AdsDemoScript");
  RegisterClass<AdLoad>("AdLoad");
}
