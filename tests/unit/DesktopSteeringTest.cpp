// Keys, mouse and gamepad stick steering the real player's car through the tilt stand-in: the car moves
// while the input is held and comes to rest soon after it returns to centre.
#include <cmath>
#include <functional>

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
  /// A fresh level 1 run, its car in the middle of the road.
  void StartRun() {
    Input::state() = Input::State{};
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
  void Run(int frames, const Play& play) {
    for (int f = 0; f < frames; ++f) {
      const steer::Sources s = play(f);
      Input::SetKey(Input::Key::Left, s.left);
      Input::SetKey(Input::Key::D, s.right);
      Input::SteerFromDesktop(s);
      Frames(1);
    }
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

TEST(SteerStandIn, EveryReadingChangeIsOneTheControllerSeesOrNoneAtAll) {
  // Random targets as a restless mouse gives them: the controller's smoothing, mirrored here with its own
  // threshold at 60 frames per second, always lands where the stand-in means it to, and rests at 0.
  steer::Easing easing;
  float last = 0, smoothed = 0;
  unsigned seed = 12345;
  auto random = [&seed] { return (seed = seed * 1103515245u + 12345u) / float(1u << 31) / 2; };
  float target = 0;
  for (int f = 0; f < 20000; ++f) {
    if (f % 400 > 350) target = 0;
    else if (random() < 0.1f) target = std::fmax(-1, std::fmin(1, target + (random() - 0.5f) * 0.6f));
    const float reading = easing.Next(target);
    ASSERT_LE(std::fabs(reading), 1.f);
    const float step = reading * 5.f / 60.f, lastStep = last * 5.f / 60.f;
    if (std::fabs(lastStep - step) > 0.001f) smoothed += (step - smoothed) * 0.9f;
    last = reading;
    if (f % 400 == 399) {
      ASSERT_TRUE(easing.atRest()) << f;
      ASSERT_NEAR(smoothed, 0, 1e-7f) << f;
    }
  }
}
