#pragma once
/// A meter's count against its goal ("37 / 100"), written into the Text beside it whenever the meter's
/// slider changes.
#include <string>

#include "platform/Describe.h"

class Slider;
class Text;

class MeterCount : public Component {
public:
  Ref<Slider> meter;
  Ref<Text> label;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<MeterCount>& t);
  /// "count / goal" in whole numbers.
  static void Format(float count, float goal, std::string& out);

private:
  float shownValue_ = -1, shownGoal_ = -1;
};
