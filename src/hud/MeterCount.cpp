#include "hud/MeterCount.h"

#include <cmath>
#include <cstdio>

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
  // Only a change rewrites the text, so a steady meter costs nothing.
  if (s->value() == shownValue_ && s->maxValue() == shownGoal_) return;
  shownValue_ = s->value();
  shownGoal_ = s->maxValue();
  Format(shownValue_, shownGoal_, t->text);
}

void MeterCount::Reflect(TypeBuilder<MeterCount>& t) { t.field("meter", &MeterCount::meter).field("label", &MeterCount::label); }
