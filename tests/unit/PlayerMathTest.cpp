// The maths behind steering, the camera ease and the meter goals, pinned down without a scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "collectibles/Counters.h"
#include "game/SceneTable.h"
#include "vehicle/CameraFeedback.h"
#include "vehicle/Steering.h"

namespace {
constexpr float kDt = 1.f / 60.f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

TEST(Steering, TiltStepIsTheSidewaysShareOfTheReadingAndNeverNonFinite) {
  struct Case {
    Vector3 reading;
    float expected;
  } cases[] = {
      {{0, -1, 0}, 0},                             // upright: no tilt
      {{1, 0, 0}, 5 * kDt},                        // on its side: full step
      {{-0.5f, -0.5f, 0}, -0.70710678f * 5 * kDt}, // normalised before taking x
      {{2, 0, 0}, 5 * kDt},                        // magnitude does not matter
      {{0, 0, 0}, 0},                              // a zero reading stays zero
      {{3e38f, 3e38f, 0}, 0.70710678f * 5 * kDt},  // huge but finite: no overflow to NaN
      {{kNaN, -1, 0}, 0},
      {{0.5f, kInf, 0}, 0},
      {{-kInf, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const float step = steering::TiltStep(c.reading, 5, kDt);
    EXPECT_TRUE(std::isfinite(step));
    EXPECT_NEAR(step, c.expected, 1e-6f) << c.reading.x << " " << c.reading.y << " " << c.reading.z;
  }
}

TEST(Steering, ASteadyStepKeepsTheLastSmoothedRateAndAZeroReadingLeavesATenth) {
  float smoothed = 0, last = 0;
  const float step = steering::TiltStep({0.5f, -0.8660254f, 0}, 5, kDt);  // 30 degrees
  EXPECT_FALSE(steering::Smooth(step, last, smoothed));
  EXPECT_NEAR(smoothed, 0.9f * step, 1e-7f);
  last = step;
  EXPECT_TRUE(steering::Smooth(step, last, smoothed));  // held steady: unchanged
  EXPECT_NEAR(smoothed, 0.9f * step, 1e-7f);
  EXPECT_FALSE(steering::Smooth(0, last, smoothed));     // back to upright
  EXPECT_NEAR(smoothed, 0.09f * step, 1e-7f);            // a tenth of the last smoothed step
  last = 0;
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(steering::Smooth(0, last, smoothed));
  EXPECT_NEAR(smoothed, 0.09f * step, 1e-7f);            // and it stays in force
}

TEST(Steering, DrivenMoveStopsAtTheLimitAndCoastingCreepsToTheCentre) {
  float x = 0, look = 0;
  for (int i = 0; i < 600; ++i) {
    look += 0.05f;
    x = steering::DrivenX(x, look, -1.5f, 1.5f);
    ASSERT_LE(look, 1.5f);
    ASSERT_LE(x, 1.5f);
  }
  EXPECT_NEAR(x, 1.5f, 1e-4f);
  // Coasting: 0.01 per frame toward the centre, the look target 0.03.
  x = 0.05f;
  look = 1.f;
  x = steering::CoastX(x, look);
  EXPECT_NEAR(x, 0.04f, 1e-6f);
  EXPECT_NEAR(look, 0.97f, 1e-6f);
  for (int i = 0; i < 10; ++i) x = steering::CoastX(x, look);
  EXPECT_LE(std::fabs(x), 0.0101f);  // jitters around 0 by ±0.01
}

TEST(CameraEase, ClimbsAtLeastAHundredthAFrameAndOvershootsByAtMostAHundredth) {
  float y = 3.3f, z = -9.7f;
  int frames = 0;
  float lastY = y;
  while (!CamMovement::EaseStep(y, z) && frames < 100000) {
    ++frames;
    if (y < 6.5f) ASSERT_GE(y - lastY, 0.01f - 1e-5f);
    lastY = y;
  }
  ASSERT_LT(frames, 100000);
  EXPECT_NEAR(y, 6.6f, 1e-3f);
  EXPECT_LT(frames, 2000);  // about half a minute at 60 frames a second
  EXPECT_LE(z, -11.f);
  EXPECT_GE(z, -11.01f - 1e-5f);
}

TEST(MeterGoals, EachMeterWinsOrLosesOnlyInItsSceneAndOnlyOnTheExactValue) {
  struct Case {
    float value;
    const char* meter;
    int scene;
    const char* message;  // null: none
  } cases[] = {
      {100, "CoinMeter", scene::kAutoMode, "Levelup"},
      {100, "VoteMeter", scene::kTaxiMode, "Level2up"},
      {100, "VoteMeter", scene::kPoliticianMode, "Level3up"},
      {100, "CoinMeter", scene::kPoliticianMode, "EnvCrash"},
      {0, "FuelMeter", scene::kAmbulanceMode, "EnvCrash"},
      {6000, "DistanceMeter", scene::kAmbulanceMode, "Level4up"},
      {100, "CoinMeter", scene::kTaxiMode, nullptr},
      {99.99f, "CoinMeter", scene::kAutoMode, nullptr},
      {1, "FuelMeter", scene::kAmbulanceMode, nullptr},
      {0, "FuelMeter", scene::kPoliticianMode, nullptr},
      {5999, "DistanceMeter", scene::kAmbulanceMode, nullptr},
      {100, "Meter", scene::kAutoMode, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = CoinMeterBarScript::GoalMessage(c.value, c.meter, c.scene);
    if (c.message) {
      ASSERT_NE(got, nullptr) << c.meter << " " << c.scene;
      EXPECT_STREQ(got, c.message);
    } else {
      EXPECT_EQ(got, nullptr) << c.meter << " " << c.scene;
    }
  }
}
