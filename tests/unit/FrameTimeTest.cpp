#include <SDL.h>

#include "EngineFixture.h"
#include "engine/sdl/FrameClock.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/Settings.h"

TEST(FrameClock, AFrameIsTheRealTimeSinceThePreviousOneCappedOrAFixedSixtieth) {
  FrameClock real;
  EXPECT_FLOAT_EQ(real.Next(100.0), 1.f / 60.f);  // the first frame has no previous one
  struct Step {
    double at;
    float expect;
  };
  const Step steps[] = {
      {100.0 + 1.0 / 60, 1.f / 60.f},  // a display-paced frame
      {100.0 + 1.0 / 60 + 0.037, 0.037f},  // a slow frame keeps the game at real speed
      {101.0, 0.1f},                   // a stall slows the game for one frame, no more
      {100.5, 0.f},                    // a clock that steps back runs no time backwards
  };
  for (const Step& s : steps) EXPECT_NEAR(real.Next(s.at), s.expect, 1e-5f) << "at " << s.at;

  FrameClock fixed(true);
  for (double t : {0.0, 0.5, 7.0}) EXPECT_FLOAT_EQ(fixed.Next(t), 1.f / 60.f);
}

// The window's frames: as long as they really took (a frame drawn at 20 Hz stands for 1/20 s), unless
// "video.fixed_dt" keeps them at 1/60 s; a frame has one length, however often and late it is asked.
class WindowFrameTime : public EngineTest {};

TEST_F(WindowFrameTime, IsTheRealTimeOfTheFrameUnlessFixedBySetting) {
  std::string why;
  SdlBackend::Options o;
  o.width = 64;
  o.height = 96;
  auto window = SdlBackend::Create(o, why);
  if (!window) GTEST_SKIP() << "no window: " << why;
  window->PollInput();
  SDL_Delay(50);
  ASSERT_TRUE(window->PollInput());
  const float slow = window->FrameTime();
  EXPECT_GE(slow, 0.045f);
  EXPECT_LE(slow, float(FrameClock::kMaxStep));
  SDL_Delay(30);
  EXPECT_EQ(window->FrameTime(), slow) << "asked again later in the same frame";
  SDL_Delay(250);
  window->PollInput();
  EXPECT_FLOAT_EQ(window->FrameTime(), float(FrameClock::kMaxStep));
  window->SetFrameTime(0.25f);
  window->PollInput();
  EXPECT_FLOAT_EQ(window->FrameTime(), 0.25f);
  window->UseRealFrameTime();  // the console's `clock real`: the first frame is nominal, then real again
  window->PollInput();
  SDL_Delay(50);
  window->PollInput();
  EXPECT_GE(window->FrameTime(), 0.045f);
  window.reset();

  Settings::Set("video.fixed_dt", "1");
  auto fixed = SdlBackend::Create(o, why);
  Settings::Set("video.fixed_dt", "0");
  ASSERT_TRUE(fixed) << why;
  fixed->PollInput();
  SDL_Delay(50);
  fixed->PollInput();
  EXPECT_FLOAT_EQ(fixed->FrameTime(), 1.f / 60.f);
}
