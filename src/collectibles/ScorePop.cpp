/*
 * Shows a single "+score" text at a time. Show projects the world point into GUI coordinates and
 * sets the alpha to 1, Update eases position and alpha towards their ends, and OnGUI draws while
 * the alpha is above zero.
 */
#include "collectibles/ScorePop.h"

#include <cstdio>

#include "platform/Rendering.h"
#include "platform/Screen.h"

void ScorePop::Start() { TextStyle.fontSize = int(float(Screen::width()) * 0.1f); }

void ScorePop::Show(int score, Vector3 worldPosition) {
  currentScore = score;
  std::snprintf(label_, sizeof label_, "+%d", score);
  Vector3 p = worldPosition;
  if (Camera* cam = Camera::main()) p = cam->WorldToScreenPoint(worldPosition);
  // Projected points count y from the bottom, the GUI from the top: on a screen 600 high, 450
  // becomes 150. A smaller y is therefore higher up.
  p.y = float(Screen::height()) - p.y;
  currentPos = p;
  targetY = p.y - float(MoveAmount);
  currentAlpha = 1;
}

void ScorePop::Update() {
  if (currentAlpha <= 0) return;
  currentPos.y = math::Lerp(currentPos.y, targetY, FadeTime);
  currentAlpha = math::Lerp(currentAlpha, 0.f, FadeTime);
}

void ScorePop::OnGUI() {
  if (currentAlpha <= 0) return;
  // GUI::color is shared, so the old value must be put back for later labels.
  const Color saved = GUI::color;
  GUI::color.a = currentAlpha;
  GUI::Label(Rect(currentPos.x, currentPos.y, 0, 0), label_, TextStyle);
  GUI::color = saved;
}

void ScorePop::Reflect(TypeBuilder<ScorePop>& b) {
  b.field("TextStyle", &ScorePop::TextStyle)
      .field("FadeTime", &ScorePop::FadeTime)
      .field("MoveAmount", &ScorePop::MoveAmount)
      .field("currentPos", &ScorePop::currentPos)
      .field("targetY", &ScorePop::targetY)
      .field("currentAlpha", &ScorePop::currentAlpha)
      .field("currentScore", &ScorePop::currentScore)
      .op("Show", &ScorePop::Show);
}
