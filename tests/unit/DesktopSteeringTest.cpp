// Keys, mouse and gamepad stick steering the real player's car through the tilt stand-in: the car moves
// while the input is held and comes to rest soon after it returns to centre.
#include <cmath>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "platform/Input.h"
#include "hud/HUD.h"
#include "run/World.h"
#include "vehicle/HeroController.h"

namespace {

/// One frame of the desktop inputs, by frame number.
using Play = std::function<steer::Sources(int frame)>;

steer::Sources Keys(bool left, bool right) {
  steer::Sources s;
  s.left = left;
  s.right = right;
  return s;
}
steer::Sources Stick(float x) {
  steer::Sources s;
  s.stick = x;
  return s;
}
steer::Sources Mouse(float pointerX) {
  steer::Sources s;
  s.mouse = true;
  s.pointerX = pointerX;
  return s;
}

template <class T>
T* FirstInScene(Scene& scene) {
  for (const auto& o : scene.objects())
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace

class DesktopSteeringTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    StartRun();
  }
  /// A fresh level 1 run, its car in the middle of the road; the desktop inputs as they were, or reset.
  void StartRun(bool resetInputs = true) {
    if (resetInputs) Input::state() = Input::State{};
    ASSERT_TRUE(engine->LoadNow("AutoMode")) << engine->lastError();
    world = FirstInScene<World>(scene());
    hero = FirstInScene<HeroController>(scene());
    ASSERT_TRUE(world && hero);
    for (int i = 0; i < 600 && !world->isStarted; ++i) Frames(1);
    ASSERT_TRUE(world->isStarted);
  }
  void TearDown() override {
    Input::state() = Input::State{};
    EngineTest::TearDown();
  }
  float X() const { return hero->transform().position().x; }
  /// Runs `frames` frames of the desktop inputs, as the window's backend feeds them (the keys go through
  /// the key mapping: "left" as the Left arrow, "right" as D).
  void Run(int frames, const Play& play, float dt = 1.f / 60.f) {
    for (int f = 0; f < frames; ++f) {
      const steer::Sources s = play(f);
      Input::SetKey(Input::Key::Left, s.left);
      Input::SetKey(Input::Key::D, s.right);
      Input::SteerFromDesktop(s);
      Frames(1, dt);
    }
  }
  /// Runs `seconds` of the same inputs at `dt` a frame.
  void RunFor(float seconds, steer::Sources s, float dt) { Run(int(std::lround(seconds / dt)), [&](int) { return s; }, dt); }
  /// After the input returned to centre: within half a second the car stops, and it stays stopped.
  void ExpectRestsSoon(float dt) {
    RunFor(0.5f, Keys(false, false), dt);
    const float rested = hero->HeroLookTarget.x;
    RunFor(3, Keys(false, false), dt);
    EXPECT_NEAR(hero->HeroLookTarget.x, rested, 1e-4f) << "drifted after the release";
    EXPECT_NEAR(X(), rested, 1e-3f) << "the car is not where it was heading";
    EXPECT_NEAR(hero->smoothedTilt, 0, 1e-6f);
  }


  World* world = nullptr;
  HeroController* hero = nullptr;
};

TEST_F(DesktopSteeringTest, TheCarMovesWhileTheInputIsHeldAndRestsSoonAfterItReturnsToCentre) {
  struct Case {
    const char* what;
    int heldFrames;
    steer::Sources held;
    steer::Sources centred;
  };
  const Case cases[] = {
      {"a 0.15 s tap of Left", 9, Keys(true, false), Keys(false, false)},
      {"Right held for half a second", 30, Keys(false, true), Keys(false, false)},
      {"A and D together, then both released", 20, Keys(true, true), Keys(false, false)},
      {"a stick nudge", 6, Stick(-0.6f), Stick(0)},
      {"a stick held, released into its dead zone", 40, Stick(0.9f), Stick(0.08f)},
      {"the mouse to the right, back to the middle", 25, Mouse(0.8f), Mouse(0.5f)},
      {"the mouse to the left, back a pixel off the middle", 25, Mouse(0.2f), Mouse(0.5f + 1.f / 576)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRun();
    const float start = X();
    Run(c.heldFrames, [&](int) { return c.held; });
    const float released = X();
    const float target = steer::Target(c.held);
    if (target != 0) EXPECT_GT(std::fabs(released - start), 0.05f) << "the car steers while the input is held";
    // Within half a second of the release the car has stopped, and stays stopped.
    Run(30, [&](int) { return c.centred; });
    const float rested = X();
    Run(240, [&](int) { return c.centred; });
    EXPECT_NEAR(X(), rested, 1e-3f) << "drifted after the release";
    EXPECT_NEAR(hero->smoothedTilt, 0, 1e-6f);
    EXPECT_FALSE(hero->HUDScript->GameOver) << "the run ended: the car stopped for another reason";
  }
}

TEST_F(DesktopSteeringTest, HoldingAnInputSteersAtTheFullRateUntilTheRoadsEdge) {
  Run(120, [](int) { return Keys(true, false); });
  EXPECT_NEAR(X(), hero->LeftLimit, 0.01f);
  EXPECT_NEAR(hero->smoothedTilt, -5.f / 60.f, 0.005f);
  Run(30, [](int) { return Keys(false, false); });
  EXPECT_NEAR(hero->smoothedTilt, 0, 1e-6f);
}

TEST_F(DesktopSteeringTest, TheStandInLeavesTheReadingAloneOnceAtRest) {
  Run(10, [](int) { return Keys(false, true); });
  Run(30, [](int) { return Keys(false, false); });
  ASSERT_TRUE(Input::state().standIn.atRest());
  // The console's tilt (or the autopilot) now steers, and the desktop inputs do not overwrite it.
  Input::state().acceleration = {0.5f, -0.8f, 0};
  Run(5, [](int) { return Keys(false, false); });
  EXPECT_EQ(Input::state().acceleration, Vector3(0.5f, -0.8f, 0));
}

TEST_F(DesktopSteeringTest, TheCarRestsAfterTheReleaseAtEveryFrameRate) {
  for (const float hz : {30.f, 60.f, 144.f, 240.f, 360.f}) {
    for (const float held : {0.05f, 0.15f, 0.6f}) {
      SCOPED_TRACE(std::to_string(int(hz)) + " frames per second, Left held " + std::to_string(held) + " s");
      StartRun();
      RunFor(held, Keys(true, false), 1 / hz);
      EXPECT_LT(hero->HeroLookTarget.x, -0.01f) << "the car steers while the key is held";
      ExpectRestsSoon(1 / hz);
    }
  }
}

TEST_F(DesktopSteeringTest, TheCarRestsWhenTheInputWasReleasedDuringAPauseOrHeldIntoANewRun) {
  // Left released while the run is paused: the car stands still after the resume.
  RunFor(0.3f, Keys(true, false), 1 / 60.f);
  hero->HUDScript->PauseGame();
  RunFor(0.1f, Keys(true, false), 1 / 60.f);
  RunFor(1, Keys(false, false), 1 / 60.f);
  hero->HUDScript->ResumeGame();
  ExpectRestsSoon(1 / 60.f);
  // Right held while the next run loads, then released.
  Run(20, [](int) { return Keys(false, true); });
  StartRun(false);
  RunFor(0.2f, Keys(false, true), 1 / 60.f);
  ExpectRestsSoon(1 / 60.f);
}

TEST(SteerStandIn, TheReadingEasesToItsTargetAndLandsExactlyAtTheSamePaceAtAnyFrameRate) {
  for (const float hz : {30.f, 60.f, 240.f}) {
    steer::Easing easing;
    float t = 0, reading = 0;
    for (; t < 0.1f; t += 1 / hz) reading = easing.Next(1, 1 / hz);
    // A tenth of a second into a push the wrist has tilted most of the way, at any frame rate.
    EXPECT_GT(reading, 0.5f) << hz;
    EXPECT_LT(reading, 0.95f) << hz;
    for (t = 0; t < 0.5f; t += 1 / hz) reading = easing.Next(1, 1 / hz);
    EXPECT_EQ(reading, 1) << hz;
    for (t = 0; t < 0.5f; t += 1 / hz) reading = easing.Next(0, 1 / hz);
    EXPECT_EQ(reading, 0) << hz;
    EXPECT_TRUE(easing.atRest()) << hz;
  }
  // A faulty target or frame time reads as centre and as one frame.
  steer::Easing easing;
  EXPECT_LE(std::fabs(easing.Next(std::nanf(""), std::nanf(""))), 1);
}
