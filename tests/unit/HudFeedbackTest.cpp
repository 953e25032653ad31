// Feedback on the HUD: each meter shows its count against its goal, following the meter as pickups fill it,
// and the level-complete panel says how the crashes scaled the score.
#include <tuple>

#include "EngineFixture.h"
#include "hud/HUD.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"

class MeterCountTest : public EngineTest {};

TEST_F(MeterCountTest, CountFollowsItsMeter) {
  struct Case {
    int scene;
    const char* meter;
    float set;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {3, "CoinMeter", 37, "0 / 100", "37 / 100"},
      {5, "VoteMeter", 99, "0 / 100", "99 / 100"},
      {9, "FuelMeter", 420, "1000 / 1000", "420 / 1000"},
      {9, "DistanceMeter", 1234, "0 / 6000", "1234 / 6000"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine->LoadNow(c.scene)) << engine->lastError();
    Frames(2);
    GameObject* meter = FindObject(c.meter);
    GameObject* count = FindObject(std::string(c.meter) + "Count");
    ASSERT_TRUE(meter && count) << c.meter;
    const Text* text = count->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.before) << c.meter;
    meter->GetComponent<Slider>()->SetValueWithoutNotify(c.set);
    Frames(1);
    EXPECT_EQ(text->text, c.after) << c.meter;
  }
}

// The count is written again whenever a whole number it shows changes, and only then.
TEST_F(MeterCountTest, TextFollowsTheWholeNumbersOfValueAndGoal) {
  ASSERT_TRUE(engine->LoadNow(9)) << engine->lastError();
  Frames(2);
  Slider* meter = FindObject("FuelMeter")->GetComponent<Slider>();
  Text* text = FindObject("FuelMeterCount")->GetComponent<Text>();
  struct Step {
    float value, goal;
    const char* shown;
  };
  const Step steps[] = {
      {420.2f, 1000, "420 / 1000"}, {420.4f, 1000, "420 / 1000"}, {419.6f, 1000, "420 / 1000"},
      {419.4f, 1000, "419 / 1000"}, {419.4f, 2000, "419 / 2000"}, {0, 2000, "0 / 2000"},
  };
  for (const Step& s : steps) {
    meter->setMaxValue(s.goal);
    meter->SetValueWithoutNotify(s.value);
    Frames(1);
    EXPECT_EQ(text->text, s.shown) << s.value << " of " << s.goal;
  }
}

TEST(MultiplierLineTest, SaysHowCrashesScaledTheScore) {
  const std::tuple<int, int, const char*> cases[] = {
      {800, 0, "800 x 1.5 for no crashes"}, {1000, 1, "1000 x 0.6 for 1 crash"}, {1000, 4, "1000 x 0.1 for 4 crashes"},
      {50, 7, "50 x 0 for 7 crashes"},       {50, -1, ""},
  };
  for (const auto& [score, crashes, line] : cases) EXPECT_EQ(HUD::MultiplierLine(score, crashes), line) << crashes;
}
