#pragma once
/// A placeholder that only notes in the log where it sits.
#include "platform/Describe.h"

class AdLoad : public Component {
public:
  float AdLoadTimeOut = 10;
  float Timer = 0;

  void Start() override;
  void Update() override {}
  void LoadAds() {}
  static void Reflect(TypeBuilder<AdLoad>& t);
};
