/*
 * Fills the score into the share line, copies it to the clipboard and times the notice that
 * reports success or failure.
 */
#include "hud/ShareScore.h"

#include "platform/Clipboard.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Time.h"

void ShareScore::InitializeFaceBook(int score) {
  lastShared = ShareText;
  const std::string number = std::to_string(score);
  // The search resumes behind the inserted number, so each placeholder is replaced once. The 7
  // below is the length of "{score}" and must change with it.
  for (size_t at = lastShared.find("{score}"); at != std::string::npos; at = lastShared.find("{score}", at + number.size()))
    lastShared.replace(at, 7, number);
  lastCopied = Clipboard::SetText(lastShared);
  Log::Write((lastCopied ? "Share line copied: " : "Share line not copied: ") + lastShared);
  noticeTimeLeft = NoticeSeconds;
}

void ShareScore::Update() {
  if (noticeTimeLeft > 0) noticeTimeLeft -= Time::deltaTime();
}

void ShareScore::OnGUI() {
  if (noticeTimeLeft <= 0) return;
  const float w = float(Screen::width()), h = float(Screen::height());
  const Rect r(w * 0.08f, h * 0.86f, w * 0.84f, h * 0.07f);
  GUI::Box(r, "");
  GUI::Label(r, lastCopied ? NoticeText : FailedText, NoticeStyle);
}
