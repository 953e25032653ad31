#pragma once
/// The device's own top ten of each level, with names and dates: what the menu's leaderboard button opens,
/// at once (the services' own board screen does not open over it). The back key closes it. With a score
/// server set, its source button turns the same rows to the server's top ten of the level, with the
/// player's own rank.
#include <string>
#include <vector>

#include "platform/Describe.h"

class LocalBoardScreen : public Component {
public:
  Ref<GameObject> Panel, Title, LevelLabel, SourceButton, SourceLabel, OwnRank;
  std::vector<Ref<GameObject>> RowNames, RowScores, RowDates;
  int level = 1;
  bool online = false;  ///< showing the score server's board

  void Start() override;
  void Update() override;
  /// The leaderboard button's message: opens the screen on the chosen level.
  void ShowScoreBoard();
  void NextLevel();
  void PreviousLevel();
  void Close();
  /// Between this device's board and the score server's.
  void ToggleSource();
  static void Reflect(TypeBuilder<LocalBoardScreen>& t);

private:
  void Load();
  void Fill(const struct ScoreLoadResult& board);
  void FillOwnRank(const struct ScoreLoadResult& board);
  std::string deviceTitle_;  // the title as the scene gives it, for this device's board
  int nameSize_ = 28;  // the name column's font size as the scene gives it
};
