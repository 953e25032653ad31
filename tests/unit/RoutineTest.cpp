/*
 * Checks in which frame a coroutine resumes after each kind of wait, and that its object's
 * destruction ends it. The routines append a step name and the current frame count to a trace; a
 * test starts one, advances the engine with Frames and compares the trace with the frame count it
 * noted beforehand. The fixture has a Stepper awake and started before each test body runs.
 */
#include "EngineFixture.h"
#include "platform/Describe.h"
#include "platform/Routine.h"

namespace {

/// Records the frame at which each step of its routines ran.
class Stepper : public Component {
public:
  std::vector<std::pair<std::string, long>> trace;
  Routine WaitHalfSecond() {
    trace.push_back({"start", Time::frameCount()});
    co_await WaitForSeconds(0.5f);
    trace.push_back({"half", Time::frameCount()});
  }
  Routine FrameThenEnd() {
    co_await NextFrame{};
    trace.push_back({"frame", Time::frameCount()});
    co_await WaitForEndOfFrame{};
    trace.push_back({"end", Time::frameCount()});
  }
  Routine Quick() { co_await WaitForSeconds(0.01f); }
};

/// Starts a one-frame wait from its per-frame tick, in the frame named by `startAt`.
class TickStarter : public Component {
public:
  long startAt = -1;
  std::vector<std::pair<std::string, long>> trace;
  void Update() override {
    // An exact match starts the routine in one frame only, though Update runs again in later ones.
    if (Time::frameCount() != startAt) return;
    StartCoroutine(WaitAFrame());
  }
  Routine WaitAFrame() {
    trace.push_back({"started", Time::frameCount()});
    co_await NextFrame{};
    trace.push_back({"resumed", Time::frameCount()});
    co_await NextFrame{};
    trace.push_back({"again", Time::frameCount()});
  }
};

}  // namespace

class RoutineTest : public EngineTest {
protected:
  Stepper* stepper = nullptr;
  void SetUp() override {
    // SetUp runs before each test, but the registered types outlive a test, so they are added only
    // once.
    if (!TypeOf<Stepper>()) {
      RegisterClass<Stepper>("Stepper");
      RegisterClass<TickStarter>("TickStarter");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
    stepper = scene().Create("S")->AddComponent<Stepper>();
    engine->AwakeAndStart(*stepper);
  }
};

TEST_F(RoutineTest, SecondsWaitResumesInTheFirstFrameThatReachesItsTime) {
  const long f0 = Time::frameCount();
  stepper->StartCoroutine(stepper->WaitHalfSecond());
  ASSERT_EQ(stepper->trace.size(), 1u);  // ran at once up to its wait
  // The counts fit steps of 1/60 s: 29 frames give 0.483 s, just short, and the 30th reaches 0.5
  // s.
  Frames(29);
  EXPECT_EQ(stepper->trace.size(), 1u);
  Frames(1);
  ASSERT_EQ(stepper->trace.size(), 2u);
  EXPECT_EQ(stepper->trace[1].second, f0 + 30);
}

TEST_F(RoutineTest, SecondsAreScaledGameTime) {
  // At half speed a frame adds 1/120 s of game time, so the same wait takes 60 frames.
  Time::setTimeScale(0.5f);
  stepper->StartCoroutine(stepper->WaitHalfSecond());
  Frames(59);
  EXPECT_EQ(stepper->trace.size(), 1u);
  Frames(1);
  EXPECT_EQ(stepper->trace.size(), 2u);
  // The scale is global and would slow the tests that follow.
  Time::setTimeScale(1);
}

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
  const long f0 = Time::frameCount();
  stepper->StartCoroutine(stepper->FrameThenEnd());
  Frames(1);
  ASSERT_EQ(stepper->trace.size(), 2u);
  EXPECT_EQ(stepper->trace[0], (std::pair<std::string, long>{"frame", f0 + 1}));
  EXPECT_EQ(stepper->trace[1], (std::pair<std::string, long>{"end", f0 + 1}));
}

TEST_F(RoutineTest, AFrameWaitStartedInUpdateResumesInTheNextFrame) {
  auto* starter = scene().Create("T")->AddComponent<TickStarter>();
  engine->AwakeAndStart(*starter);
  const long f0 = Time::frameCount();
  starter->startAt = f0 + 1;
  Frames(1);
  ASSERT_EQ(starter->trace.size(), 1u);  // not later in the frame it started in
  Frames(2);
  using Step = std::pair<std::string, long>;
  EXPECT_EQ(starter->trace, (std::vector<Step>{{"started", f0 + 1}, {"resumed", f0 + 2}, {"again", f0 + 3}}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
  stepper->StartCoroutine(stepper->WaitHalfSecond());
  Destroy(&stepper->gameObject());
  // Forty frames outlast the 30 that the wait needs, so a surviving routine would have come due.
  Frames(40);  // must not resume into a destroyed component
  EXPECT_EQ(Scheduler::Get().pending(), 0u);
}
