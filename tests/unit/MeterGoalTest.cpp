// Each meter's goal sends its message exactly once per arrival: the slider reports only real changes, and
// steps past the bound are clamped onto it.
#include <map>
#include <string>

#include "EngineFixture.h"
#include "collectibles/Counters.h"
#include "platform/Describe.h"
#include "platform/Ui.h"

namespace {

/// Stands in for World: counts the goal messages it receives.
class GoalRecorder : public Component {
public:
  // Reading a count with `[]` adds a zero entry, so a test that goes on to check `size()` or
  // `empty()` must not look up other names first.
  std::map<std::string, int> got;
  void Levelup() { ++got["Levelup"]; }
  void Level2up() { ++got["Level2up"]; }
  void Level3up() { ++got["Level3up"]; }
  void Level4up() { ++got["Level4up"]; }
  void EnvCrash() { ++got["EnvCrash"]; }
  static void Reflect(TypeBuilder<GoalRecorder>& t) {
    // Messages arrive by name, so the recorder can count only what is registered here; a new goal
    // message needs both a method and an entry.
    t.op("Levelup", &GoalRecorder::Levelup)
        .op("Level2up", &GoalRecorder::Level2up)
        .op("Level3up", &GoalRecorder::Level3up)
        .op("Level4up", &GoalRecorder::Level4up)
        .op("EnvCrash", &GoalRecorder::EnvCrash);
  }
};

}  // namespace

class MeterGoalTest : public EngineTest {
protected:
  void SetUp() override {
    RegisterAllTypes();
    // The registry outlives each test while SetUp runs before every one, so the class is
    // registered only the first time.
    if (!TypeOf<GoalRecorder>()) {
      RegisterClass<GoalRecorder>("GoalRecorder");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
  }
  /// A meter slider of that name in scene `index`, bound to its goal check, reporting to a recorder.
  CoinMeterBarScript* Meter(int index, const char* name, float max, float start) {
    // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    if (scene().index != index) EXPECT_TRUE(engine->LoadNow(index)) << engine->lastError();
    recorder = scene().Create("GoalTarget")->AddComponent<GoalRecorder>();
    GameObject* go = scene().Create(name);
    slider = go->AddComponent<Slider>();
    engine->AwakeAndStart(*slider);
    slider->setMinValue(0);
    slider->setMaxValue(max);
    slider->setWholeNumbers(true);
    slider->setValue(start);
    UiCall check;
    check.target = go;
    check.method = "CoinMeterBarScript.ValueChangeCheck";
    // Hooked up only after the range and start value are set, so preparing the meter cannot run
    // the goal check: a fuel meter still at 0 would already be at its goal.
    slider->onValueChanged.push_back(check);
    auto* bar = go->AddComponent<CoinMeterBarScript>();
    bar->WorldScript = &recorder->gameObject();
    engine->AwakeAndStart(*bar);
    return bar;
  }
  // Both are null until Meter runs and belong to the scene; a second call would point them at the
  // newer meter.
  GoalRecorder* recorder = nullptr;
  Slider* slider = nullptr;
};

TEST_F(MeterGoalTest, TheHundredthCoinWinsOnceAndASetBackMeterWinsAgain) {
  CoinMeterBarScript* bar = Meter(3, "CoinMeter", 100, 0);
  for (int i = 0; i < 99; ++i) bar->IncrementBar(1);
  EXPECT_EQ(recorder->got["Levelup"], 0);
  bar->IncrementBar(1);
  EXPECT_EQ(recorder->got["Levelup"], 1);
  for (int i = 0; i < 5; ++i) bar->IncrementBar(1);  // against the bound: no change, no message
  EXPECT_EQ(recorder->got["Levelup"], 1);
  EXPECT_EQ(slider->value(), 100);
  // 100 falls to 98 and climbs back to 100: a real change onto the bound, so a second message is
  // due.
  bar->DecrementBar(2);
  bar->IncrementBar(2);
  EXPECT_EQ(recorder->got["Levelup"], 2);
  EXPECT_EQ(recorder->got.size(), 1u);
}

TEST_F(MeterGoalTest, ThePoliticiansThirtyFourthCoinClampsTo100AndCrashes) {
  CoinMeterBarScript* bar = Meter(7, "CoinMeter", 100, 0);
  // 33 coins of 3 make 99. The next would make 102, which clamps to 100 and is still a change.
  for (int i = 0; i < 33; ++i) bar->IncrementBar(3);
  EXPECT_EQ(slider->value(), 99);
  EXPECT_EQ(recorder->got["EnvCrash"], 0);
  bar->IncrementBar(3);
  EXPECT_EQ(slider->value(), 100);
  EXPECT_EQ(recorder->got["EnvCrash"], 1);
  // The same meter name sends a different message in another scene: here a full coin meter means a
  // crash.
  EXPECT_EQ(recorder->got["Level3up"], 0);
}

TEST_F(MeterGoalTest, AFuelTankDrainedFrameByFrameCrashesOnceAtEmpty) {
  CoinMeterBarScript* bar = Meter(9, "FuelMeter", 1000, 1000);
  bar->IncrementBar(35);  // a can on a full tank: nothing
  EXPECT_EQ(slider->value(), 1000);
  // A fuel meter's goal is its lower end: 1000 - 999 leaves 1, so no crash yet.
  for (int i = 0; i < 999; ++i) bar->DecrementBar(1);
  EXPECT_EQ(recorder->got["EnvCrash"], 0);
  // The first of these ten steps takes 1 to 0 and sends the message; the other nine leave the
  // slider at 0.
  for (int i = 0; i < 10; ++i) bar->DecrementBar(1);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(recorder->got["EnvCrash"], 1);
}

TEST_F(MeterGoalTest, AMeterOfTheWrongNameOrSceneSendsNothing) {
  // Starting at 99, one coin reaches the bound just as in scene 3, but CoinMeter has no goal in
  // scene 5.
  CoinMeterBarScript* bar = Meter(5, "CoinMeter", 100, 99);
  bar->IncrementBar(1);
  EXPECT_EQ(slider->value(), 100);
  EXPECT_TRUE(recorder->got.empty());
}

// The counters tell every bar script on the bar's object, while that object is active.
TEST_F(MeterGoalTest, CountersTellEveryBarScriptOfAnActiveBar) {
  CoinMeterBarScript* bar = Meter(9, "FuelMeter", 1000, 500);
  GameObject* hud = scene().Create("Counters");
  auto* coins = hud->AddComponent<CoinGUI>();
  auto* votes = hud->AddComponent<VoteGUI>();
  // Both counters feed one bar, so coins, votes and fuel all add up on the same slider.
  coins->mana_bar = votes->mana_bar = &bar->gameObject();
  struct Step {
    const char* what;
    void (*act)(CoinGUI&, VoteGUI&, GameObject& bar);
    float value;
  };
  // The steps share one running value, 500 at first, so each expected number depends on the steps
  // before it and their order matters.
  const Step steps[] = {
      {"a vote in the ambulance scene drains the tank", [](CoinGUI&, VoteGUI& v, GameObject&) { v.Incriment(); }, 499},
      {"a fuel can", [](CoinGUI&, VoteGUI& v, GameObject&) { v.AddFuel(); }, 534},
      {"a coin", [](CoinGUI& c, VoteGUI&, GameObject&) { c.Incriment(); }, 535},
      {"a second bar script answers too",
       [](CoinGUI& c, VoteGUI&, GameObject& b) {
         // The second script stays for later steps. Each script adds 1 for the coin, so 535
         // becomes 537.
         b.AddComponent<CoinMeterBarScript>();
         c.Incriment();
       },
       537},
      {"an inactive bar hears nothing",
       [](CoinGUI& c, VoteGUI& v, GameObject& b) {
         // Were the bar active, its two scripts would add 2 for the coin and 70 for the can.
         b.SetActive(false);
         c.Incriment();
         v.AddFuel();
         b.SetActive(true);
       },
       537},
  };
  for (const Step& s : steps) {
    s.act(*coins, *votes, bar->gameObject());
    EXPECT_EQ(slider->value(), s.value) << s.what;
  }
}
