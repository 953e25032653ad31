#include <gtest/gtest.h>

#include "../unit/EngineFixture.h"
#include "AllocationCounter.h"
#include "platform/Describe.h"
#include "platform/Log.h"
#include "platform/Routine.h"

namespace {

/// Starts a short timed routine every frame, as several game components do.
class EveryFrame : public Component {
public:
  int resumed = 0;
  void Update() override { StartCoroutine(Blink()); }
  Routine Blink() {
    co_await WaitForSeconds(0.1f);
    ++resumed;
  }
};

}  // namespace

TEST(SteadyFrame, StartingARoutineEveryFrameAllocatesNothing) {
  RegisterAllTypes();
  if (!TypeOf<EveryFrame>()) {
    RegisterClass<EveryFrame>("EveryFrame");
    Registry::Get().Finalize();
  }
  Engine engine;
  InstallSystems(engine);
  engine.SetBackend(std::make_unique<HeadlessBackend>());
  ASSERT_TRUE(engine.LoadNow("EngineTest")) << engine.lastError();
  auto* c = engine.scene().Create("Blinker")->AddComponent<EveryFrame>();
  engine.AwakeAndStart(*c);
  for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);  // warm the pools and queues
  const std::size_t before = alloc::Count();
  for (int i = 0; i < 600; ++i) engine.Frame(1.f / 60.f);
  EXPECT_EQ(alloc::Count() - before, 0u);
  EXPECT_GT(c->resumed, 500);
}

/// A running game scene: after the start delay and a warm-up, frames of traffic allocate nothing; only a
/// frame with an event may (a pickup icon or an effect made, a log line written: a crash, a chase's end).
class GameSceneFrames : public ::testing::TestWithParam<int> {};

TEST_P(GameSceneFrames, SteadyRunFramesAllocateNothing) {
  RegisterAllTypes();
  Engine engine;
  InstallSystems(engine);
  engine.SetBackend(std::make_unique<HeadlessBackend>());
  ASSERT_TRUE(engine.LoadNow(GetParam())) << engine.lastError();
  for (int i = 0; i < 900; ++i) engine.Frame(1.f / 60.f);
  constexpr int kFrames = 600;
  int quietFrames = 0;
  std::size_t made = 0;
  for (int i = 0; i < kFrames; ++i) {
    const std::size_t created = engine.scene().createdAtRunTime();
    const unsigned long logged = Log::linesWritten();
    const std::size_t before = alloc::Count();
    engine.Frame(1.f / 60.f);
    if (engine.scene().createdAtRunTime() != created || Log::linesWritten() != logged) continue;
    made += alloc::Count() - before;
    ++quietFrames;
  }
  EXPECT_GT(quietFrames, kFrames / 2);
  EXPECT_EQ(made, 0u) << "allocations in " << quietFrames << " frames without events of scene " << GetParam();
}
INSTANTIATE_TEST_SUITE_P(Scenes, GameSceneFrames, ::testing::Values(3, 5, 7, 9));
