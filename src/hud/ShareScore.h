#pragma once
/// The social-sharing receiver of the game scenes: "InitializeFaceBook" with the final score copies a share
/// line to the clipboard and shows a short notice over the game.
#include <string>

#include "platform/Describe.h"
#include "platform/Gui.h"

class ShareScore : public Component {
public:
  /// The share line; "{score}" stands for the score.
  std::string ShareText = "I scored {score} on Tilt Highway! Can you beat it?";
  std::string NoticeText = "Score copied - paste it to share!";
  std::string FailedText = "Could not copy the score";
  float NoticeSeconds = 2.5f;
  GUIStyle NoticeStyle;
  /// The last line put on the clipboard, and how long its notice still shows.
  std::string lastShared;
  float noticeTimeLeft = 0;
  bool lastCopied = false;

  void InitializeFaceBook(int score);
  void Update() override;
  void OnGUI() override;
  static void Reflect(TypeBuilder<ShareScore>& t);
};
