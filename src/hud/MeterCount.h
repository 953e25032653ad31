#pragma once
/// A meter's count against its goal ("37 / 100"), written into the Text beside it whenever the meter's
/// slider changes; the text and its plate show only while the meter's frame (its first child) does.
#include <string>

#include "platform/Describe.h"

class Image;
class Slider;
class Text;

class MeterCount : public Component {
public:
  Ref<Slider> meter;
  Ref<Text> label;
  Ref<Image> plate;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<MeterCount>& t);
  /// "count / goal".
  static void Format(long count, long goal, std::string& out);

private:
  void FollowTheMeter(const Slider& s);
  long shownCount_ = 0, shownGoal_ = 0;
  bool written_ = false;
  int shown_ = -1;  // 1 while the meter shows, 0 while hidden, -1 before the first frame
};
