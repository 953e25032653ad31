// The first hint names the controls the player has: the tilt on a phone, the keys on a desktop.
#include "EngineFixture.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "run/Tutorial.h"

class HintTextTest : public EngineTest {
protected:
  void TearDown() override {
    Input::state().tiltSensor = false;
    EngineTest::TearDown();
  }
};

TEST_F(HintTextTest, SteeringHintNamesTheControls) {
  const std::pair<bool, const char*> cases[] = {{false, "LEFT/RIGHT KEYS\nTO MOVE"}, {true, "TILT TO MOVE\nLEFT/RIGHT"}};
  for (const auto& [sensor, text] : cases) {
    Input::state().tiltSensor = sensor;
    ASSERT_TRUE(engine->LoadNow(3)) << engine->lastError();
    Frames(1);
    const GameObject* go = FindObject("HintText");
    ASSERT_NE(go, nullptr);
    const Tutorial* tutorial = go->GetComponent<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->Hints[1], text) << sensor;
    // The other hints are the same everywhere.
    EXPECT_EQ(tutorial->Hints[3], "COLLECT COINS");
  }
}
