// A car at rest on the road is carried by it: these hold what a player sees of that (it stays on the road,
// slides and stops as before, falls off the edge, lands again when lifted or let go).
#include <cmath>

#include "PhysicsFixture.h"

namespace {
constexpr int kFrozenTurning = 112;  // as traffic cars are set up: every rotation frozen
constexpr float kRestY = 0.4f;       // a car 0.8 high resting on the floor's top at y = 0
}  // namespace

class PhysicsGroundTest : public PhysicsTest {
protected:
  GameObject* LandedCar(Vector3 at) {
    GameObject* car = Box("Car", at, {0.8f, 0.8f, 1.6f}, true);
    body(car)->constraints = kFrozenTurning;
    Steps(40);
    EXPECT_NEAR(car->transform().position().y, kRestY, 0.03f);
    return car;
  }
  static Rigidbody* body(GameObject* go) { return go->GetComponent<Rigidbody>(); }
  static float Y(GameObject* go) { return go->transform().position().y; }
};

TEST_F(PhysicsGroundTest, ACarAtRestStaysOnTheRoadThroughLongPlayAndTheGameMovingIt) {
  for (bool plane : {false, true}) {
    SCOPED_TRACE(plane ? "plane" : "box");
    GameObject* road = Floor(plane);
    GameObject* car = LandedCar({0.5f, 0.43f, 0});
    const float rest = Y(car);
    for (int i = 0; i < 300; ++i) {  // six seconds, moved 3 m along the road by the game as traffic is
      car->transform().setPositionZ(car->transform().position().z - 0.01f);
      Steps(1);
    }
    EXPECT_NEAR(Y(car), rest, 0.005f);
    EXPECT_NEAR(body(car)->velocity().y, 0.f, 0.05f);
    EXPECT_EQ(world().carriedCount(), 1);  // its weight is the road's, with no contact to solve
    // Made kinematic (a pause) and live again: it does not sink.
    body(car)->isKinematic = true;
    Steps(5);
    body(car)->isKinematic = false;
    Steps(120);
    EXPECT_NEAR(Y(car), rest, 0.005f);
    // Lifted by the game: it falls back and rests again.
    car->transform().setPositionY(2);
    Steps(10);
    EXPECT_LT(Y(car), 2.f);
    EXPECT_EQ(world().carriedCount(), 0);
    Steps(60);
    EXPECT_NEAR(Y(car), rest, 0.03f);
    Destroy(car);
    Destroy(road);
    Steps(1);
  }
}

TEST_F(PhysicsGroundTest, ACarPushedSidewaysSlidesAndStopsAsFrictionSaysAndFallsOffTheEdge) {
  Floor(false);  // 10 wide: x from −5 to 5
  GameObject* car = LandedCar({0, 0.43f, 0});
  // Coulomb friction of 0.6 against 0.6: from 3 m/s it stops after v² / (2 μ g) = 1.27 m.
  body(car)->setVelocity({3, 0, 0});
  Steps(100);
  EXPECT_NEAR(car->transform().position().x, 1.27f, 0.15f);
  EXPECT_NEAR(body(car)->velocity().x, 0.f, 1e-3f);
  EXPECT_NEAR(Y(car), kRestY, 0.03f);
  // Faster, towards the edge: once past it, it drops.
  body(car)->setVelocity({12, 0, 0});
  Steps(100);
  EXPECT_GT(car->transform().position().x, 5.f);
  EXPECT_LT(Y(car), -1.f);
  EXPECT_EQ(world().carriedCount(), 0);
}

TEST_F(PhysicsGroundTest, ACarAtRestIsStillPushedByWhatHitsIt) {
  Floor(false);
  GameObject* car = LandedCar({0, 0.43f, 0});
  // A kinematic box driven into its side, as the player's vehicle is.
  GameObject* pusher = Box("Pusher", {-2, 0.4f, 0}, {0.8f, 0.8f, 1.6f}, true, true);
  ContactLog* heard = Rec(pusher);
  for (int i = 0; i < 40; ++i) {
    pusher->transform().setPositionX(pusher->transform().position().x + 0.1f);
    Steps(1);
  }
  EXPECT_GT(car->transform().position().x, 1.f);
  EXPECT_FALSE(heard->hits.empty());
  EXPECT_NEAR(Y(car), kRestY, 0.05f);
}
