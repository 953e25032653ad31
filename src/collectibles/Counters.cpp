/*
 * Turns pickups into slider steps and slider values into goal messages. CoinGUI and VoteGUI pass a
 * step to the CoinMeterBarScript components on their mana_bar object, and each script changes the
 * Slider on its own object. ValueChangeCheck then looks up the slider's value, the object's name
 * and the scene in a goal table and sends any match to WorldScript. It is published by name in
 * Reflect and is not called by the step methods.
 */
#include "collectibles/Counters.h"

#include <cstdio>

#include "game/SceneTable.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "platform/Ui.h"

void CoinGUI::Start() {
  CurrentCoins = Prefs::Get(keys::CurrentCoins, 0);
  GameOverBy1 = Prefs::Get(keys::GameOverBy, "null");
}

namespace {
/// What a message to the bar object does, as a typed call: every live bar script on it, while the object is
/// active (the meters are told every frame, where looking the operation up by name would cost more than it).
template <class Call>
void TellBars(GameObject* bar, Call&& call) {
  if (!bar || !bar->alive() || !bar->activeInHierarchy()) return;
  const TypeInfo* type = CachedTypeOf<CoinMeterBarScript>();
  // The list is held by reference and belongs to the bar, so the loop tests that the bar is alive
  // before each further access; a receiver could have destroyed it.
  const auto& comps = bar->components();
  // Index loop: a receiver may add components to the object.
  for (size_t i = 0; i < comps.size() && bar->alive(); ++i)
    if (comps[i]->alive() && comps[i]->type()->IsA(type)) call(*static_cast<CoinMeterBarScript*>(comps[i].get()));
}
void IncrementBars(GameObject* bar, int value) {
  TellBars(bar, [value](CoinMeterBarScript& s) { s.IncrementBar(value); });
}
}  // namespace

void CoinGUI::Incriment() { IncrementBars(mana_bar, 1); }

void CoinGUI::Reflect(TypeBuilder<CoinGUI>& b) {
  b.field("mana_bar", &CoinGUI::mana_bar)
      .field("CurrentCoins", &CoinGUI::CurrentCoins)
      .field("GameOverBy1", &CoinGUI::GameOverBy1)
      .op("Incriment", &CoinGUI::Incriment);
}

void VoteGUI::Incriment() {
  const int scene = Scenes::activeIndex();
  // In the ambulance scene a step drains the meter, and AddFuel is what refills it. Elsewhere a
  // step adds 1, or 3 in the politician scene.
  if (scene == scene::kAmbulanceMode) TellBars(mana_bar, [](CoinMeterBarScript& s) { s.DecrementBar(1); });
  else IncrementBars(mana_bar, scene == scene::kPoliticianMode ? 3 : 1);
}

void VoteGUI::AddFuel() {
  if (Scenes::activeIndex() == scene::kAmbulanceMode) IncrementBars(mana_bar, 35);
}

void VoteGUI::Reflect(TypeBuilder<VoteGUI>& b) {
  b.field("mana_bar", &VoteGUI::mana_bar).op("Incriment", &VoteGUI::Incriment).op("AddFuel", &VoteGUI::AddFuel);
}

// ---------------------------------------------------------------------------------------------------------

void CoinMeterBarScript::Start() {
  const Rect r = Screen::safeArea();
  char line[128];
  std::snprintf(line, sizeof line, "Safe area: (x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
  Log::Write(line);
}

void CoinMeterBarScript::IncrementBar(int value) {
  // Without a Slider on the same object the step is dropped.
  if (Slider* s = GetComponent<Slider>()) s->setValue(s->value() + float(value));
}

void CoinMeterBarScript::DecrementBar(int value) {
  if (Slider* s = GetComponent<Slider>()) s->setValue(s->value() - float(value));
}

const char* CoinMeterBarScript::GoalMessage(float value, const std::string& meter, int scene) {
  struct Goal {
    float value;
    const char* meter;
    int scene;
    const char* message;
  };
  static const Goal kGoals[] = {
      {100, "CoinMeter", scene::kAutoMode, "Levelup"},
      {100, "VoteMeter", scene::kTaxiMode, "Level2up"},
      {100, "VoteMeter", scene::kPoliticianMode, "Level3up"},
      {100, "CoinMeter", scene::kPoliticianMode, "EnvCrash"},
      {0, "FuelMeter", scene::kAmbulanceMode, "EnvCrash"},
      {6000, "DistanceMeter", scene::kAmbulanceMode, "Level4up"},
  };
  // The value must match exactly. Steps of 3 from 0 go from 99 to 102, so a goal of 100 is met
  // there only if the slider itself stops at 100. No two rows share a meter and scene, so their
  // order does not matter.
  for (const Goal& g : kGoals)
    if (value == g.value && meter == g.meter && scene == g.scene) return g.message;
  return nullptr;
}

void CoinMeterBarScript::ValueChangeCheck() {
  const Slider* s = GetComponent<Slider>();
  if (!s) return;
  // The object's name selects the goal, so renaming a meter object in the scene silences its
  // message.
  if (const char* message = GoalMessage(s->value(), gameObject().name, Scenes::activeIndex()))
    SendMessage(WorldScript, message);
}

void CoinMeterBarScript::Reflect(TypeBuilder<CoinMeterBarScript>& b) {
  b.field("WorldScript", &CoinMeterBarScript::WorldScript)
      .op("IncrementBar", &CoinMeterBarScript::IncrementBar)
      .op("DecrementBar", &CoinMeterBarScript::DecrementBar)
      .op("ValueChangeCheck", &CoinMeterBarScript::ValueChangeCheck);
}
