/*
 * Shows a top ten for one level at a time, from the device or from the score server. Every change
 * of level or source ends in Load, which blanks the rows, sends a request and lets the reply fill
 * them. The members level and online say what is wanted now, and a reply that no longer matches
 * them is dropped. Start must run first, because it keeps the title and font size that later calls
 * overwrite.
 */
#include "menus/LocalBoardScreen.h"

#include <algorithm>
#include <ctime>

#include "game/HighScores.h"
#include "platform/Font.h"
#include "platform/GameServices.h"
#include "platform/Input.h"
#include "platform/Ui.h"

namespace {
// A missing object or one without a Text is skipped, so callers need not check the scene's
// references.
void SetText(const Ref<GameObject>& go, const std::string& s) {
  if (Text* t = go ? go->GetComponent<Text>() : nullptr) t->text = s;
}

/// A row's name at the column's own size, or smaller where it would run into the score beside it.
void SetName(const Ref<GameObject>& go, const std::string& s, int size) {
  Text* t = go ? go->GetComponent<Text>() : nullptr;
  if (!t) return;
  t->text = s;
  // Set back to full size first, or a row shrunk for an earlier long name would stay small.
  t->fontSize = size;
  const RectTransform* column = go->GetComponent<RectTransform>();
  const Font* font = t->font ? t->font : Font::Get(t->bold);
  // Without a column rectangle the room equals the text's own width, so nothing is shrunk.
  const float wide = font->Measure(s, float(size)).x, room = column ? column->size().x : wide;
  // At size 28, a name 400 wide in a column of 300 gets 28 * 300 / 400 = 21. The cast rounds down
  // so the name still fits, and the size never falls below 1.
  if (wide > room && room > 0) t->fontSize = std::max(1, int(float(size) * room / wide));
}

std::string DateOf(int64_t seconds) {
  // Zero or a negative time counts as no date and leaves the cell blank.
  if (seconds <= 0) return "";
  const std::time_t t = std::time_t(seconds);
  std::tm local{};
  // A date past the year 9999 comes from a damaged or planted file: shown as none rather than cut.
  if (!localtime_r(&t, &local) || local.tm_year + 1900 > 9999) return "";
  // Ten characters and the terminator fit, given the limit on the year above.
  char buf[16];
  if (std::strftime(buf, sizeof buf, "%Y-%m-%d", &local) == 0) return "";
  return buf;
}
}  // namespace

void LocalBoardScreen::Start() {
  if (Panel) Panel->SetActive(false);
  if (SourceButton) SourceButton->SetActive(GameServices::OnlineBoardSet());
  const Text* first = RowNames.empty() || !RowNames[0] ? nullptr : RowNames[0]->GetComponent<Text>();
  // Read before any SetName call, which may shrink this very text.
  if (first) nameSize_ = first->fontSize;
  if (const Text* title = Title ? Title->GetComponent<Text>() : nullptr) deviceTitle_ = title->text;
}

void LocalBoardScreen::Update() {
  // The back key closes the board and goes no further back (the menu would offer to quit under it).
  Input::State& in = Input::state();
  if (in.backDown && Panel && Panel->activeSelf()) {
    in.backDown = false;
    Close();
  }
}

void LocalBoardScreen::ShowScoreBoard() {
  if (Panel) Panel->SetActive(true);
  Load();
}

void LocalBoardScreen::NextLevel() {
  // Levels run from 1 to kLevels and wrap. If kLevels were 4, level 4 would give 4 % 4 + 1 = 1.
  level = level % highscores::kLevels + 1;
  Load();
}

void LocalBoardScreen::PreviousLevel() {
  // Adding kLevels before taking away 2 keeps the remainder from going negative: with 4 levels,
  // level 1 gives (1 + 4 - 2) % 4 + 1 = 4.
  level = (level + highscores::kLevels - 2) % highscores::kLevels + 1;
  Load();
}

void LocalBoardScreen::Close() {
  if (Panel) Panel->SetActive(false);
}

void LocalBoardScreen::ToggleSource() {
  // Going online needs a server to be set, while going back to the device's board always works.
  online = !online && GameServices::OnlineBoardSet();
  // The button names the board it would switch to, not the one on show.
  SetText(SourceLabel, online ? "Device" : "Online");
  SetText(Title, online ? "ONLINE TOP TEN" : deviceTitle_);
  Load();
}

void LocalBoardScreen::Load() {
  SetText(LevelLabel, "Level " + std::to_string(level));
  for (size_t i = 0; i < RowNames.size(); ++i) {
    SetName(RowNames[i], i == 0 ? "Loading…" : "", nameSize_);
    if (i < RowScores.size()) SetText(RowScores[i], "");
    if (i < RowDates.size()) SetText(RowDates[i], "");
  }
  SetText(OwnRank, "");
  // Copies of what this request is for. If the player moves from level 1 to 2 before the reply,
  // asked is 1 and level is 2, so level 1's scores are not shown under level 2.
  const int asked = level;
  const bool fromServer = online;
  auto shown = [this, asked, fromServer](const ScoreLoadResult& board) {
    if (asked != level || fromServer != online) return;  // a later choice of level or board wins
    Fill(board);
    if (fromServer) FillOwnRank(board);
  };
  if (online) GameServices::LoadOnlineScores(handle(), level, highscores::kRows, shown);
  else GameServices::LoadNamedScores(handle(), highscores::BoardOf(level), highscores::kRows, shown);
}

// On a failed load the line stays blank, as Load left it, and Fill puts the reason in the first
// row.
void LocalBoardScreen::FillOwnRank(const ScoreLoadResult& board) {
  if (!board.valid) return;
  const auto& own = board.localUserScore;
  SetText(OwnRank, own ? "You: #" + std::to_string(own->rank) + "  " + own->formattedValue
                       : "No verified run of yours yet");
}

// Relies on Load having blanked the rows: only those with a score are written, and a message
// replaces the loading text in row 0.
void LocalBoardScreen::Fill(const ScoreLoadResult& board) {
  if (RowNames.empty()) return;
  if (!board.valid || board.scores.empty()) {
    SetName(RowNames[0], board.valid ? "No scores yet"
                                     : online ? "The score server cannot be reached" : "Scores are not available",
            nameSize_);
    return;
  }
  // Stops at the shorter of the two lists, so extra scores are dropped and spare rows stay blank.
  for (size_t i = 0; i < board.scores.size() && i < RowNames.size(); ++i) {
    const ScoreEntry& e = board.scores[i];
    SetName(RowNames[i], std::to_string(e.rank) + ". " + e.userName, nameSize_);
    if (i < RowScores.size()) SetText(RowScores[i], e.formattedValue);
    if (i < RowDates.size()) SetText(RowDates[i], DateOf(e.reportedAt));
  }
}

void LocalBoardScreen::Reflect(TypeBuilder<LocalBoardScreen>& t) {
  using M = LocalBoardScreen;
  t.field("Panel", &M::Panel)
      .field("Title", &M::Title)
      .field("LevelLabel", &M::LevelLabel)
      .field("SourceButton", &M::SourceButton)
      .field("SourceLabel", &M::SourceLabel)
      .field("OwnRank", &M::OwnRank)
      .field("online", &M::online)
      .field("RowNames", &M::RowNames)
      .field("RowScores", &M::RowScores)
      .field("RowDates", &M::RowDates)
      .field("level", &M::level)
      .op("ShowScoreBoard", &M::ShowScoreBoard)
      .op("NextLevel", &M::NextLevel)
      .op("PreviousLevel", &M::PreviousLevel)
      .op("Close", &M::Close)
      .op("ToggleSource", &M::ToggleSource);
}
