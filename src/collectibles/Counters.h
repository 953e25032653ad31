#pragma once
/// Pickups become progress: the two counters on the main camera step their meter sliders, and each meter
/// slider checks its own goal whenever its value changes.
#include <string>

#include "platform/Describe.h"

class CoinGUI : public Component {
public:
  Ref<GameObject> mana_bar;
  int CurrentCoins = 0;
  std::string GameOverBy1;

  void Incriment();
  void Start() override;
  static void Reflect(TypeBuilder<CoinGUI>& t);
};

class VoteGUI : public Component {
public:
  Ref<GameObject> mana_bar;

  void Incriment();
  void AddFuel();
  static void Reflect(TypeBuilder<VoteGUI>& t);
};

class CoinMeterBarScript : public Component {
public:
  Ref<GameObject> WorldScript;

  void IncrementBar(int value);
  void DecrementBar(int value);
  void ValueChangeCheck();
  void Start() override;
  static void Reflect(TypeBuilder<CoinMeterBarScript>& t);

  /// The goal message for a meter of that name and value in that scene, or null.
  static const char* GoalMessage(float value, const std::string& meter, int scene);
};
