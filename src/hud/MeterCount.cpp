#include "hud/MeterCount.h"

#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Ui.h"

void MeterCount::Format(float count, float goal, std::string& out) {
  char line[48];
  std::snprintf(line, sizeof line, "%ld / %ld", std::lround(count), std::lround(goal));
  out.assign(line);
}

void MeterCount::Start() {
  if (!label) label = GetComponent<Text>();
}

void MeterCount::Update() {
  const Slider* s = meter.get();
  Text* t = label.get();
  if (!s || !t) return;
  FollowTheMeter(*s);
  // Only a change rewrites the text, so a steady meter costs nothing.
  if (s->value() == shownValue_ && s->maxValue() == shownGoal_) return;
  shownValue_ = s->value();
  shownGoal_ = s->maxValue();
  Format(shownValue_, shownGoal_, t->text);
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
