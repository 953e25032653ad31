// A scene the game asks for that cannot be loaded leads to an error screen with the reason and a way back,
// not to the asking scene asking again every frame.
#include "EngineFixture.h"
#include "engine/LoadErrorScreen.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"

namespace {

long Count(const std::vector<std::string>& lines, const std::string& text) {
  long n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

class LoadErrorScreenTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(768, 1024);
    Input::state().events.clear();
    Log::TakeNew();
  }
  /// Asks for a scene that does not exist, as a menu with a wrong build index would, every frame for a while.
  void AskForMissingSceneRepeatedly() {
    for (int i = 0; i < 30; ++i) {
      if (scene().name == "EngineTest") Scenes::LoadScene("NoSuchScene");
      Frames(1);
    }
  }
  SceneLoadError* screen() {
    GameObject* go = FindObject("SceneLoadError");
    return go ? go->GetComponent<SceneLoadError>() : nullptr;
  }
};

TEST_F(LoadErrorScreenTest, FailedLoadShowsTheReasonOnceAndStops) {
  AskForMissingSceneRepeatedly();
  EXPECT_EQ(scene().name, "SceneLoadError");
  EXPECT_EQ(scene().index, -1);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(screen()->reason, "no scene named \"NoSuchScene\"");
  EXPECT_EQ(Count(Log::TakeNew(), "Scene load failed: no scene named \"NoSuchScene\""), 1);
}

TEST_F(LoadErrorScreenTest, ButtonAndBackKeyLeadToTheMenu) {
  struct Case {
    const char* how;
    bool tap;
  };
  for (const Case& c : {Case{"button", true}, Case{"back key", false}}) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(engine->LoadNow("EngineTest"));
    AskForMissingSceneRepeatedly();
    ASSERT_NE(screen(), nullptr);
    if (c.tap) {
      const Vector2 centre{768 * 0.5f, 1024 * 0.74f};
      Input::state().events.push_back({Input::PointerEvent::Down, centre});
      Input::state().events.push_back({Input::PointerEvent::Up, centre});
    } else {
      Input::state().backDown = true;
    }
    Frames(2);
    EXPECT_EQ(scene().name, "Menu");
  }
}

// When the way back fails too, the screen stays with the new reason: no load is retried on its own.
TEST_F(LoadErrorScreenTest, WayBackThatFailsStaysOnTheErrorScreen) {
  AskForMissingSceneRepeatedly();
  ASSERT_NE(screen(), nullptr);
  screen()->backScene = "AlsoMissing";
  screen()->GoBack();
  Frames(20);
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(screen()->reason, "no scene named \"AlsoMissing\"");
  EXPECT_EQ(Count(Log::TakeNew(), "Scene load failed"), 2);
}

}  // namespace
