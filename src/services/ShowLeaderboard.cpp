#include "services/ShowLeaderboard.h"

#include <string>

#include "menus/LocalBoardScreen.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

std::string Describe(const ScoreEntry& e) {
  return "Rank: " + std::to_string(e.rank) + " Value: " + std::to_string(e.value) + " Player: " + e.userName;
}
}  // namespace

void ShowLeaderboard::ShowScoreBoard() {
  const bool signedIn = GameServices::IsAuthenticated();
  Log::Write(std::string("User Authenticated: ") + TrueFalse(signedIn));
  Log::Write("Going to show leaderboard for the game");
  const std::string id = Settings::Get("leaderboard.id");
  if (signedIn) {
    // The screen belongs to the game-services platform; with another platform active there is nothing to open.
    if (!GameServices::IsActivePlatform()) return;
    // Where the menu has the device's own top ten, that answers the press at once: the services' screen
    // would only lie over it.
    if (!GetComponent<LocalBoardScreen>()) GameServices::ShowLeaderboardUI(id);
  }
  GameServices::LoadScores(handle(), id, LeaderboardStart::TopScores, 1, LeaderboardCollection::Public,
                           LeaderboardTimeSpan::AllTime, [](const ScoreLoadResult& result) {
                             Log::Write(TrueFalse(result.valid));
                             Log::Write(result.leaderboardId);
                             if (!result.localUserScore) return;
                             Log::Write(Describe(*result.localUserScore));
                             Log::Write(result.localUserScore->userId);
                             Log::Write(result.localUserScore->formattedValue);
                           });
}

void ShowLeaderboard::Reflect(TypeBuilder<ShowLeaderboard>& t) { t.op("ShowScoreBoard", &ShowLeaderboard::ShowScoreBoard); }
