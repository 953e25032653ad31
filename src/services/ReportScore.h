#pragma once
/// Scores are reported by the HUD at a won level; this object only holds the place in older scenes.
#include "platform/Describe.h"

class ReportScore : public Component {
public:
  void Start() override {}
  void Update() override {}
};
