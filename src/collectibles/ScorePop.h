#pragma once
/// A "+score" label that rises from a world point and fades out (nothing in the game starts one).
#include "platform/Describe.h"
#include "platform/Gui.h"

class ScorePop : public Component {
public:
  GUIStyle TextStyle;
  float FadeTime = 0;
  int MoveAmount = 0;
  Vector3 currentPos{0};
  float targetY = 0;
  float currentAlpha = 0;
  int currentScore = 0;

  void Show(int score, Vector3 worldPosition);
  void Start() override;
  void Update() override;
  void OnGUI() override;
  static void Reflect(TypeBuilder<ScorePop>& t);

private:
  char label_[16] = {};
};
