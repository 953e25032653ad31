#pragma once
/// An alternative leaderboard object that the scenes may carry; it does nothing.
#include "platform/Describe.h"

class LeaderBoardAlt : public Component {
public:
  void Start() override {}
  void Update() override {}
  void Show() {}
  static void Reflect(TypeBuilder<LeaderBoardAlt>& t) { t.op("Show", &LeaderBoardAlt::Show); }
};
