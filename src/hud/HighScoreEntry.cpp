#include "hud/HighScoreEntry.h"

#include <utility>

#include "game/HighScores.h"
#include "game/ScaledRect.h"
#include "platform/Controls.h"
#include "platform/GameServices.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerNames.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Texture.h"

namespace {
// The box and its buttons, in the 768 × 1024 reference canvas.
constexpr Rect kBox{84, 180, 600, 440}, kField{144, 350, 480, 86}, kOk{144, 470, 220, 80}, kSkip{404, 470, 220, 80};

Rect OnScreen(Rect r) { return ScaledRect::scaledRect(r); }
}  // namespace

HighScoreEntry::~HighScoreEntry() {
  if (asking) Input::state().textWanted = false;
}

void HighScoreEntry::Start() {
  level = highscores::LevelOf(Scenes::activeIndex());
  playerName = names::Clean(Prefs::Get(controls::kPlayerName));  // a store from an older game may hold more
  const Color ink(0.22f, 0.16f, 0.35f, 1);
  box_.normal.background = AssetTraits<Texture>::Find("ui_panel");
  for (GUIStyle* s : {&box_, &text_, &fieldStyle_, &button_}) {
    s->alignment = 4;  // middle centre
    s->wordWrap = true;
    s->normal.textColor = ink;
  }
  fieldStyle_.normal.background = button_.normal.background = shade_.normal.background =
      AssetTraits<Texture>::Find("white");
  button_.normal.textColor = Color::White();
  button_.fontStyle = FontStyle::Bold;
}

void HighScoreEntry::Update() {
  if (asking) TakeTyping();
}

void HighScoreEntry::AskAtRunEnd(int score, std::function<void()> then) {
  if (askedThisRun_ || level <= 0 || score <= 0) {
    if (then) then();
    return;
  }
  askedThisRun_ = true;
  then_ = std::move(then);
  Log::Write("High score check: level " + std::to_string(level) + ", " + std::to_string(score));
  GameServices::LoadNamedScores(handle(), highscores::BoardOf(level), highscores::kRows,
                                [this, score](const ScoreLoadResult& board) {
                                  if (!then_) return;  // cancelled meanwhile
                                  // A board that cannot be read just now (another program holds the score
                                  // file) cannot say no: the entry is taken and kept until it can be written.
                                  const bool makesIt = !board.valid || int(board.scores.size()) < highscores::kRows ||
                                                       score > board.scores.back().value;
                                  Log::Write(makesIt ? "High score: in the top ten" : "High score: not in the top ten");
                                  if (makesIt) Ask(score);
                                  else Close();
                                });
}

void HighScoreEntry::Cancel() {
  then_ = nullptr;
  asking = false;
  Input::state().textWanted = false;
  // A later real end of the same run asks after all: the continue took the run back.
  askedThisRun_ = false;
}

void HighScoreEntry::Ask(int score) {
  pendingScore = score;
  asking = true;
  const char* unit = score == 1 ? " point" : " points";
  prompt_ = "Top ten on level " + std::to_string(level) + "!\n" + std::to_string(score) + unit + ". Your name:";
  field_ = playerName + "_";
  Input::state().textWanted = true;
}

void HighScoreEntry::TakeTyping() {
  Input::State& in = Input::state();
  for (int i = 0; i < in.erased; ++i) names::EraseLast(playerName);
  names::Append(playerName, in.typed);
  if (in.erased > 0 || !in.typed.empty()) field_ = playerName + "_";
}

void HighScoreEntry::Submit() {
  if (!asking) return;
  playerName = names::ForEntry(playerName);  // what the board will list is what is remembered
  Prefs::Set(controls::kPlayerName, playerName);
  GameServices::ReportNamedScore(handle(), pendingScore, highscores::BoardOf(level), playerName, [](bool ok) {
    Log::Write(ok ? "High score kept" : "High score not kept");
  });
  Close();
}

void HighScoreEntry::Skip() { Close(); }

void HighScoreEntry::Close() {
  asking = false;
  Input::state().textWanted = false;
  if (auto then = std::exchange(then_, nullptr)) then();
}

void HighScoreEntry::OnGUI() {
  if (!asking) return;
  const float scale = Screen::FitReference(768, 1024).width / 768.f;
  box_.fontSize = text_.fontSize = int(34 * scale);
  fieldStyle_.fontSize = button_.fontSize = int(32 * scale);
  const Color background = GUI::backgroundColor;
  // The box is modal: a shade over the whole screen dims what lies beneath (a pause panel) and takes the
  // presses that miss the box, so that nothing under it acts.
  GUI::backgroundColor = Color(0, 0, 0, 0.6f);
  GUI::Box({0, 0, float(Screen::width()), float(Screen::height())}, "", shade_);
  GUI::backgroundColor = background;
  GUI::Box(OnScreen(kBox), "", box_);
  GUI::Label(OnScreen({144, 220, 480, 120}), prompt_, text_);
  GUI::Box(OnScreen(kField), field_, fieldStyle_);
  GUI::backgroundColor = Color(0.2f, 0.66f, 0.32f, 1);
  const bool ok = GUI::Button(OnScreen(kOk), "OK", button_);
  GUI::backgroundColor = Color(0.93f, 0.5f, 0.13f, 1);
  const bool skip = GUI::Button(OnScreen(kSkip), "SKIP", button_);
  GUI::backgroundColor = background;
  if (ok) Submit();
  else if (skip) Skip();
}

void HighScoreEntry::Reflect(TypeBuilder<HighScoreEntry>& t) {
  using M = HighScoreEntry;
  t.field("asking", &M::asking)
      .field("pendingScore", &M::pendingScore)
      .field("level", &M::level)
      .field("playerName", &M::playerName)
      .readonly<std::string>("prompt", [](M& m) { return m.prompt_; })
      .op("Submit", &M::Submit)
      .op("Skip", &M::Skip);
}
