#pragma once
/// Asks for a name when a won level or a run's end makes the device's top ten of that level, and keeps
/// the entry on the local board. The name box is drawn over the end-of-run panel: a press on the box is its
/// own, and the panel's buttons around it keep working (leaving the level drops the entry). The name is
/// remembered for next time.
#include <string>

#include "platform/Describe.h"
#include "platform/Gui.h"

class HUD;

class HighScoreEntry : public Component {
public:
  Ref<GameObject> HUDObject;
  bool asking = false;
  int pendingScore = 0;
  int level = 0;
  std::string playerName;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  ~HighScoreEntry() override;

  /// Keeps the entry under the name typed (the OK button).
  void Submit();
  /// Keeps nothing (the Skip button).
  void Skip();

  static void Reflect(TypeBuilder<HighScoreEntry>& t);

private:
  void Check(int score);
  void Ask(int score);
  void Close();
  void TakeTyping();
  bool sawCapture_ = false;
  GUIStyle box_, text_, fieldStyle_, button_;
  std::string prompt_, field_;  // what the box shows, rebuilt only when it changes
};
