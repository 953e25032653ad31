#pragma once
/// Asks for a name when a run's real end (game over, busted, a level won or lost) makes the device's top ten
/// of that level, and keeps the entry on the local board. HUD asks once the run can no longer go on, with its
/// final score, and opens its end panel when the box has closed: the box is the only dialog on screen, and
/// modal (a shade dims and holds what lies beneath, such as a pause panel the back key opened). A run asks
/// once, however many times it was continued. The name is remembered for next time.
#include <functional>
#include <string>

#include "platform/Describe.h"
#include "platform/Gui.h"

class HighScoreEntry : public Component {
public:
  bool asking = false;
  int pendingScore = 0;
  int level = 0;
  std::string playerName;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  ~HighScoreEntry() override;

  /// The run is over for good with `score`: asks for a name if it makes the top ten (the first time in the
  /// run only), then runs `then`; at once when there is nothing to ask.
  void AskAtRunEnd(int score, std::function<void()> then);
  /// The run goes on after all (a rewarded continue): the box closes, keeping nothing, and nothing follows.
  void Cancel();

  /// Keeps the entry under the name typed (the OK button).
  void Submit();
  /// Keeps nothing (the Skip button).
  void Skip();

  static void Reflect(TypeBuilder<HighScoreEntry>& t);

private:
  void Ask(int score);
  void Close();
  void TakeTyping();
  bool askedThisRun_ = false;
  std::function<void()> then_;  // what the run's end does once the box is done
  GUIStyle box_, text_, fieldStyle_, button_, shade_;
  std::string prompt_, field_;  // what the box shows, rebuilt only when it changes
};
