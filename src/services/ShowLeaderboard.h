#pragma once
/// The menu's leaderboard object: answers "ShowScoreBoard" by opening the game-services leaderboard screen
/// (when signed in, and unless the object shows the device's own top ten) and loading the top score for the log.
#include "platform/Describe.h"

class ShowLeaderboard : public Component {
public:
  void ShowScoreBoard();
  static void Reflect(TypeBuilder<ShowLeaderboard>& t);
};
