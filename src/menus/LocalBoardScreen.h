#pragma once
/// The device's own top ten of each level, with names and dates: what the menu's leaderboard button opens,
/// at once (the services' own board screen does not open over it). The back key closes it.
#include <vector>

#include "platform/Describe.h"

class LocalBoardScreen : public Component {
public:
  Ref<GameObject> Panel, LevelLabel;
  std::vector<Ref<GameObject>> RowNames, RowScores, RowDates;
  int level = 1;

  void Start() override;
  void Update() override;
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
