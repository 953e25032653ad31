#pragma once
/// The device's own top ten of each level, with names and dates, shown when the player opens the
/// leaderboard (beneath the online board, which opens as before when signed in).
#include <vector>

#include "platform/Describe.h"

class LocalBoardScreen : public Component {
public:
  Ref<GameObject> Panel, LevelLabel;
  std::vector<Ref<GameObject>> RowNames, RowScores, RowDates;
  int level = 1;

  void Start() override;
  /// The leaderboard button's message: opens the screen on the chosen level.
  void ShowScoreBoard();
  void NextLevel();
  void PreviousLevel();
  void Close();
  static void Reflect(TypeBuilder<LocalBoardScreen>& t);

private:
  void Load();
  void Fill(const struct ScoreLoadResult& board);
  int nameSize_ = 28;  // the name column's font size as the scene gives it
};
