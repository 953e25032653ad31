#pragma once
/// Hint texts standing in the road just ahead of the player: fade in, stay, fade out, report finished.
#include <string>
#include <vector>

#include "platform/Describe.h"

class TextMesh;
class Renderer;

class Tutorial : public Component {
public:
  Ref<GameObject> Player;  ///< its z picks the near or far placement
  int HintDisplayTime = 0;
  float farPoint = -2.6f, nearPoint = -7.f;
  int farSize = 36, nearSize = 24;
  /// Where the text's foot stands on the screen, from its bottom (0) to its top (1): the text keeps that height
  /// in the camera's view, so the camera easing into its driving pose at a run's start does not sweep it
  /// up across the score.
  float footHeight = 0.5f;
  bool HintFinished = false;

  static constexpr int kCountedHints = 12;

  Tutorial();

  /// Shows `id` when nothing is on display and it was shown fewer than `times` times in this scene.
  void ShowHintTimes(int id, int times);
  /// As ShowHintTimes without the display check.
  void ShowHintTimesForced(int id, int times);
  /// Shows `id` now, cutting the current hint short; not counted.
  void ShowHint(int id);
  /// Queues one request to follow the current hint (a later call replaces it).
  void ShowHintLater(int id, int times);
  void ShowText();

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<Tutorial>& t);

  std::vector<std::string> Hints;
  std::vector<int> HintCounts;
  int targetId = 0;
  float t = 0;
  bool queued = false;
  int qid = 0, qtimes = 0;
  Color c1, c2;

private:
  Ref<TextMesh> text_;
  Ref<Renderer> renderer_;
};
