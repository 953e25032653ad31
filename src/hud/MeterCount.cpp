#include "hud/MeterCount.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Ui.h"

void MeterCount::Format(long count, long goal, std::string& out) {
  // "count / goal", written straight into the text's own buffer (the meters change every frame).
  char line[48];
  char* at = std::to_chars(line, line + 20, count).ptr;
  at = std::copy_n(" / ", 3, at);
  at = std::to_chars(at, line + sizeof line, goal).ptr;
  out.assign(line, at);
}

void MeterCount::Start() {
  if (!label) label = GetComponent<Text>();
}

void MeterCount::Update() {
  const Slider* s = meter.get();
  Text* t = label.get();
  if (!s || !t) return;
  FollowTheMeter(*s);
  // Only a change of the whole numbers shown rewrites the text, so a steady meter costs nothing.
  const long count = std::lround(s->value()), goal = std::lround(s->maxValue());
  if (count == shownCount_ && goal == shownGoal_ && written_) return;
  shownCount_ = count;
  shownGoal_ = goal;
  written_ = true;
  Format(count, goal, t->text);
}

void MeterCount::FollowTheMeter(const Slider& s) {
  const Transform& tf = s.transform();
  const int shown = tf.childCount() == 0 || tf.GetChild(0)->gameObject().activeSelf() ? 1 : 0;
  if (shown == shown_) return;
  shown_ = shown;
  if (Text* t = label.get()) t->enabled = shown != 0;
  if (Image* i = plate.get()) i->enabled = shown != 0;
}

void MeterCount::Reflect(TypeBuilder<MeterCount>& t) {
  t.field("meter", &MeterCount::meter).field("label", &MeterCount::label).field("plate", &MeterCount::plate);
}
