// Pickups spin about their own up axis by their speed times the frame's time.
#include <cmath>

#include "EngineFixture.h"
#include "collectibles/PickupAnimations.h"

class PickupSpinTest : public EngineTest {};

// Each frame turns by the speed and step of that frame, when either has just changed too.
TEST_F(PickupSpinTest, ACoinTurnsBySpeedTimesTheStepOfEachFrame) {
  GameObject* coin = scene().Create("Coin");
  auto* spin = coin->AddComponent<CoinRotation>();
  struct Step {
    float speed, dt;
  };
  const Step steps[] = {{100, 1 / 60.f}, {100, 1 / 60.f}, {-250, 1 / 60.f}, {-250, 1 / 30.f}, {0, 1 / 60.f}};
  float yaw = 0;
  for (const Step& s : steps) {
    spin->speed = s.speed;
    Frames(1, s.dt);
    yaw += s.speed * s.dt * math::kDegToRad;
    const Vector3 forward = coin->transform().forward();
    EXPECT_NEAR(forward.x, std::sin(yaw), 1e-4f) << s.speed << " at " << s.dt;
    EXPECT_NEAR(forward.z, std::cos(yaw), 1e-4f) << s.speed << " at " << s.dt;
  }
}
