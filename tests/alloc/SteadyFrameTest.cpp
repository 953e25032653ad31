#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "../unit/EngineFixture.h"
#include "AllocationCounter.h"
#include "app/Autopilot.h"
#include "hud/HUD.h"
#include "platform/Random.h"
#include "run/Tutorial.h"
#include "run/World.h"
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

/// A game scene played by the autopilot (steering, taking coins, votes and fuel, passing traffic): frames
/// without an event allocate nothing; only a frame with one may (a pickup icon or an effect made, a hint
/// shown, a log line written: a crash, a chase's end). The mean over every frame of play is printed for the figures.
struct PlayCase {
  int scene;
  uint64_t seed;  // one under which the autopilot keeps the run live for the frames below
};
class PlayedFrames : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayedFrames, FramesWithoutEventsAllocateNothing) {
  RegisterAllTypes();
  Engine engine;
  InstallSystems(engine);
  auto pilot = std::make_unique<Autopilot>();
  pilot->enabled = true;
  engine.AddSystem(std::move(pilot));
  engine.SetBackend(std::make_unique<HeadlessBackend>());
  Random::Seed(GetParam().seed);
  ASSERT_TRUE(engine.LoadNow(GetParam().scene)) << engine.lastError();
  HUD* hud = nullptr;
  World* world = nullptr;
  const Tutorial* tutorial = nullptr;
  for (const auto& go : engine.scene().objects()) {
    if (!tutorial) tutorial = go->GetComponent<Tutorial>();
    if (!hud) hud = go->GetComponent<HUD>();
    if (!world) world = go->GetComponent<World>();
  }
  ASSERT_TRUE(hud && world && world->Hero);
  for (int i = 0; i < 360; ++i) engine.Frame(1.f / 60.f);  // the start delay and first hint; pools warm up
  constexpr int kFrames = 1800;
  int played = 0, quietFrames = 0;
  std::size_t quiet = 0, all = 0;
  float left = 0, right = 0;
  for (int i = 0; i < kFrames && !hud->GameOver; ++i, ++played) {
    const std::size_t created = engine.scene().createdAtRunTime();
    const unsigned long logged = Log::linesWritten();
    const float hintTime = tutorial ? tutorial->t : 0;  // rises when a hint is shown
    const std::size_t before = alloc::Count();
    engine.Frame(1.f / 60.f);
    const std::size_t made = alloc::Count() - before;
    all += made;
    const float x = world->Hero->transform().position().x;
    left = std::min(left, x);
    right = std::max(right, x);
    if (engine.scene().createdAtRunTime() != created || Log::linesWritten() != logged ||
        (tutorial && tutorial->t > hintTime))
      continue;
    quiet += made;
    ++quietFrames;
  }
  std::printf("scene %d: %.3f allocations per frame over %d frames of play (%d without events)\n", GetParam().scene,
              double(all) / std::max(played, 1), played, quietFrames);
  EXPECT_GT(played, kFrames / 2) << "the run ended early";
  EXPECT_GT(right - left, 1.f) << "the autopilot never steered";
  EXPECT_LT(quietFrames, played) << "no pickup or other event in play";
  EXPECT_GT(quietFrames, played / 2);
  EXPECT_EQ(quiet, 0u) << "allocations in " << quietFrames << " frames without events of scene " << GetParam().scene;
}
INSTANTIATE_TEST_SUITE_P(Scenes, PlayedFrames,
                         ::testing::Values(PlayCase{3, 1}, PlayCase{5, 2}, PlayCase{7, 2}, PlayCase{9, 2}),
                         [](const auto& info) { return "Scene" + std::to_string(info.param.scene); });
