// The physics step with pools, requests and changes made between steps.
#include <LinearMath/btAlignedAllocator.h>

#include <chrono>
#include <cstdlib>

#include "PhysicsFixture.h"

TEST_F(PhysicsTest, MovePositionCarriesEveryKindOfBodyAndItsObjectFollows) {
  using namespace RigidbodyConstraints;
  struct Case {
    const char* what;
    bool kinematic;
    int constraints;
  };
  // The convoy's settings: live, no gravity, upright and at road height whatever it meets.
  const Case cases[] = {
      {"dynamic, free", false, None},
      {"dynamic, frozen height and rotation", false, FreezePositionY | FreezeRotation},
      {"dynamic, frozen rotation", false, FreezeRotation},
      {"kinematic", true, None},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject* car = Box("Convoy", {1, 0.5f, 40}, {0.9f, 1, 2}, true, k.kinematic);
    car->transform().setEulerAngles({0, 180, 0});
    const Quaternion rot0 = car->transform().rotation();
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->constraints = k.constraints;
    ContactLog* carLog = Rec(car);
    Add<MoveDriver>(car);
    // The hero waits in its lane, held in place as the player's car is: the convoy must reach it and both
    // must hear of the meeting.
    GameObject* hero = Box("Hero", {1, 0.5f, 10}, {0.8f, 0.6f, 1.6f}, true);
    hero->GetComponent<Rigidbody>()->useGravity = false;
    hero->GetComponent<Rigidbody>()->constraints = FreezeAll;
    ContactLog* heroLog = Rec(hero);
    for (int step = 1; step <= 200; ++step) {
      Steps(1);
      if (!heroLog->hits.empty()) break;
      ASSERT_NEAR(car->transform().position().z, 40 - 0.2f * step, 1e-3f) << "step " << step;
    }
    EXPECT_LT(car->transform().position().z, 12.f);
    EXPECT_NEAR(car->transform().position().x, 1.f, 1e-4f);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 1e-4f);
    EXPECT_GT(std::fabs(glm::dot(car->transform().rotation(), rot0)), 1 - 1e-5f);
    EXPECT_EQ(heroLog->hits.size(), 1u);
    EXPECT_EQ(carLog->hits.size(), 1u);
    Destroy(car);
    Destroy(hero);
    Frames(1);
  }
}

TEST_F(PhysicsTest, ParkedPoolsMakeNoPairsAndComeBackWhenReleased) {
  using namespace RigidbodyConstraints;
  Floor(true);
  // The hero, held in place as the player's car is, is the only one that listens.
  GameObject* hero = Box("Hero", {0, 1, 0}, {0.8f, 0.6f, 1.6f}, true);
  hero->GetComponent<Rigidbody>()->useGravity = false;
  hero->GetComponent<Rigidbody>()->constraints = FreezeAll;
  ContactLog* heroLog = Rec(hero);
  std::vector<GameObject*> cars, coins;
  auto park = [&](int n) {  // piled into 15 shared spots beside the road, as the pools wait
    for (int i = 0; i < n; ++i) {
      const float x = 15.f + float(cars.size() % 15);
      cars.push_back(Box("Car", {x, 0.43f, 0}, {0.8f, 0.8f, 1.6f}, true, true));
      coins.push_back(Box("Coin", {x, 0.5f, 0.3f}, Vector3(0.5f), true, true));
      coins.back()->GetComponent<Collider>()->isTrigger = true;
    }
  };
  park(20);
  Steps(5);
  EXPECT_EQ(world().pairCount(), 0);
  park(40);
  Steps(5);
  EXPECT_EQ(world().pairCount(), 0);

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // Released onto the road: a coin the hero drives through and a live car it meets.
    GameObject* coin = coins[round];
    GameObject* car = cars[round];
    coin->transform().setPosition({0, 1, 0.5f});
    car->transform().setPosition({0, 1, 3});
    Rigidbody* carBody = car->GetComponent<Rigidbody>();
    carBody->isKinematic = false;
    carBody->useGravity = false;
    carBody->setVelocity({0, 0, -3});
    Steps(40);
    EXPECT_EQ(heroLog->triggers.size(), size_t(round));
    ASSERT_EQ(heroLog->hits.size(), size_t(round));
    EXPECT_EQ(heroLog->hits.back().other.get(), car);
    // Parked again: their pairs go with them.
    carBody->setVelocity(Vector3(0));
    carBody->isKinematic = true;
    car->transform().setPosition({20, 0.43f, 0});
    coin->transform().setPosition({20, 0.5f, 0.3f});
    Steps(5);
    EXPECT_EQ(world().pairCount(), 0);
  }
}

TEST_F(PhysicsTest, ChangesMadeWithoutMovingAnObjectStillReachTheSimulation) {
  Floor(true);
  // A parked body asleep in the air, made live where it stands: it falls.
  GameObject* crate = Box("Crate", {4, 2, 0}, Vector3(1), true, true);
  Steps(10);
  crate->GetComponent<Rigidbody>()->isKinematic = false;
  Steps(90);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);

  // A still wall made thicker, and a body's child collider raised in its body's frame.
  GameObject* wall = Box("Wall", {0, 0.5f, 5}, Vector3(1), false);
  GameObject* car = scene().Create("Car");
  car->transform().setPosition({-3, 0.5f, 0});
  Add<Rigidbody>(car)->isKinematic = true;
  GameObject* roof = scene().Create("Roof");
  roof->transform().SetParent(&car->transform(), false);
  Add<BoxCollider>(roof)->size = {1, 0.2f, 1};
  Steps(10);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({-3, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.6f, 1e-3f);
  roof->transform().setLocalPosition({0, 1, 0});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({-3, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.6f, 1e-3f);
  wall->GetComponent<BoxCollider>()->size = {1, 1, 3};
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

  // Switched off while still: no longer in the way of a falling box.
  wall->GetComponent<Collider>()->enabled = false;
  GameObject* dropped = Box("Dropped", {0, 3, 5}, Vector3(0.5f), true);
  Steps(60);
  EXPECT_LT(dropped->transform().position().y, 0.5f);  // down on the road, not on the wall's top at 1
  EXPECT_GT(dropped->transform().position().y, 0.f);
}

TEST_F(PhysicsTest, AListenerAddedToAnObjectInPlayHearsTriggersFromThenOn) {
  GameObject* hero = Box("Hero", {0, 0, 0}, Vector3(1), true);
  hero->GetComponent<Rigidbody>()->useGravity = false;
  GameObject* coin = Box("Coin", {5, 0, 0}, Vector3(0.5f), true, true);
  coin->GetComponent<Collider>()->isTrigger = true;
  Steps(5);
  ContactLog* heroLog = Rec(hero);
  coin->transform().setPositionX(0.2f);
  Steps(2);
  ASSERT_EQ(heroLog->triggers.size(), 1u);
  EXPECT_EQ(heroLog->triggers[0], coin->GetComponent<Collider>());
}

namespace {
size_t g_bulletAllocations = 0;
void* CountingAlloc(size_t n) {
  ++g_bulletAllocations;
  return std::malloc(n);
}
void CountingFree(void* p) { std::free(p); }
}  // namespace

/// The shape of a game scene: a road, a handful of live cars and a pool of parked ones beside the road.
TEST_F(PhysicsTest, ASteadyStepOfAPooledSceneAllocatesNothingInBullet) {
  GameObject* road = scene().Create("Road");
  road->transform().setPosition({0, 0, 10});
  Add<PlaneCollider>(road)->size = {5, 60};
  GameObject* hero = Box("Hero", {0, 0.3f, -4.5f}, {0.8f, 0.6f, 1.6f}, true, true);
  std::vector<GameObject*> live;
  for (int i = 0; i < 72; ++i) {
    const bool parked = i >= 6;
    GameObject* car = Box("Car", {parked ? 15.f + i % 15 : -1.5f + 0.6f * i, 0.43f, parked ? 0.f : 10.f + 4 * i},
                          {0.8f, 0.8f, 1.6f}, true, parked);
    if (!parked) live.push_back(car);
  }
  for (int i = 0; i < 6; ++i) {
    GameObject* token = Box("Life", {16.f + i, 0.5f, 0}, Vector3(0.5f), true, true);
    token->GetComponent<Collider>()->isTrigger = true;
  }
  Steps(100);  // settle
  // Traffic weaves back and forth with a period of 100 steps; the first period warms Bullet's caches.
  std::vector<float> baseZ;
  for (GameObject* car : live) baseZ.push_back(car->transform().position().z);
  int step = 0;
  auto drive = [&] {
    const float phase = float(step++) * 6.2831853f / 100;
    for (size_t i = 0; i < live.size(); ++i) live[i]->transform().setPositionZ(baseZ[i] - 3 * std::sin(phase));
    hero->transform().setPositionX(std::sin(phase));
  };
  for (int i = 0; i < 100; ++i) {
    drive();
    Steps(1);
  }

  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  g_bulletAllocations = 0;
  const auto t0 = std::chrono::steady_clock::now();
  constexpr int kSteps = 200;
  for (int i = 0; i < kSteps; ++i) {
    drive();
    world().FixedStep(scene(), Time::fixedDeltaTime);
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kSteps;
  btAlignedAllocSetCustom(std::malloc, std::free);
  EXPECT_EQ(g_bulletAllocations, 0u);
  EXPECT_EQ(world().bodyCount(), 86);  // a token is a body and its trigger
  // Timing is shown, not judged: on a shared machine it says more about the neighbours than about the code.
  RecordProperty("microseconds_per_step", std::to_string(us));
  std::printf("physics step of %d bodies: %.2f us\n", world().bodyCount(), us);
}

TEST_F(PhysicsTest, ATokenMovedByItsTransformIsLetGoOrMovedOnRequestFromWhereItsObjectIs) {
  // A token is a kinematic body whose only collider is a trigger: nothing meets the body itself.
  struct Case {
    const char* what;
    bool letGo;  // made live with a velocity, else moved by MovePosition
  };
  for (const Case& k : {Case{"let go", true}, Case{"moved on request", false}}) {
    SCOPED_TRACE(k.what);
    GameObject* token = scene().Create("Token");
    Rigidbody* rb = Add<Rigidbody>(token);
    rb->isKinematic = true;
    rb->useGravity = false;
    Add<SphereCollider>(token)->isTrigger = true;
    for (int i = 1; i <= 20; ++i) {
      token->transform().setPosition({0.1f * float(i), 0, 0});
      Steps(1);
    }
    const Vector3 at = token->transform().position();
    if (k.letGo) {
      rb->isKinematic = false;
      rb->useGravity = true;
      Steps(10);
      EXPECT_NEAR(token->transform().position().x, at.x, 1e-4f);
      EXPECT_LT(token->transform().position().y, -0.1f);
    } else {
      rb->MovePosition(at + Vector3(0, 0, 1));
      Steps(1);
      EXPECT_NEAR(glm::distance(token->transform().position(), at + Vector3(0, 0, 1)), 0.f, 1e-4f);
    }
    Destroy(token);
    Frames(1);
  }
}

TEST_F(PhysicsTest, AMovingBodysCollidersFollowItsScaleAndTheirPlaceWithinIt) {
  // A car with a roof on a child, and a crate with a collider of its own only.
  GameObject* car = Box("Car", {0, 0.5f, 0}, Vector3(1), true, true);
  GameObject* roof = scene().Create("Roof");
  roof->transform().SetParent(&car->transform(), false);
  roof->transform().setLocalPosition({0, 0.5f, 0});
  Add<BoxCollider>(roof)->size = {1, 0.2f, 1};
  GameObject* crate = Box("Crate", {0, 0.5f, 5}, Vector3(1), true, true);
  struct Phase {
    const char* what;
    void (*change)(GameObject& car, GameObject& roof, GameObject& crate);
    float roofTop;    // where a ray down through the car's centre meets it
    float halfWidth;  // of the car's own box, as a ray from the side finds it
    float crateTop;
  };
  const Phase phases[] = {
      {"driving", [](GameObject&, GameObject&, GameObject&) {}, 1.1f, 0.5f, 1.f},
      {"scaled up",
       [](GameObject& c, GameObject&, GameObject& k) {
         c.transform().setLocalScale(Vector3(2));
         k.transform().setLocalScale(Vector3(2));
       },
       1.7f, 1.f, 1.5f},
      {"roof raised", [](GameObject&, GameObject& r, GameObject&) { r.transform().setLocalPosition({0, 1, 0}); }, 2.7f,
       1.f, 1.5f},
  };
  for (const Phase& phase : phases) {
    SCOPED_TRACE(phase.what);
    phase.change(*car, *roof, *crate);
    // Both keep moving along x, so their transforms are written every step.
    for (int i = 0; i < 5; ++i) {
      for (GameObject* go : {car, crate}) go->transform().setPositionX(go->transform().position().x + 0.1f);
      Steps(1);
    }
    const float x = car->transform().position().x;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, phase.roofTop, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({x - 5, 0.5f, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, x - phase.halfWidth, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({x, 10, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, phase.crateTop, 1e-3f);
  }
}

TEST_F(PhysicsTest, ASpinningTriggerStillMeetsWhatComesThroughAndWhatItSwingsInto) {
  using namespace RigidbodyConstraints;
  struct Case {
    const char* what;
    Vector3 sphereCenter;  // of a sphere, in its object's axes; a long box along x when the size is set
    Vector3 boxSize;
    enum { Live, Moved, Waiting } visitor;
    Vector3 visitorAt;
    size_t reports;  // in a whole turn
  };
  const Case cases[] = {
      {"centred sphere, met by a live body", Vector3(0), Vector3(0), Case::Live, {-4, 0, 0}, 1},
      {"centred sphere, met by a body moved by its transform", Vector3(0), Vector3(0), Case::Moved, {-4, 0, 0}, 1},
      {"sphere off its centre, swung into a body that waits", {2, 0, 0}, Vector3(0), Case::Waiting, {-2, 0, 0}, 1},
      {"long box, swung into a body that waits", Vector3(0), {4, 0.5f, 0.5f}, Case::Waiting, {0, 0, -1.5f}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject* token = scene().Create("Token");
    Add<Rigidbody>(token)->isKinematic = true;
    Collider* trigger = nullptr;
    if (k.boxSize != Vector3(0)) {
      BoxCollider* box = Add<BoxCollider>(token);
      box->size = k.boxSize;
      trigger = box;
    } else {
      SphereCollider* sphere = Add<SphereCollider>(token);
      sphere->center = k.sphereCenter;
      trigger = sphere;
    }
    trigger->isTrigger = true;
    GameObject* visitor = Box("Visitor", k.visitorAt, Vector3(0.5f), true, k.visitor == Case::Moved);
    Rigidbody* rb = visitor->GetComponent<Rigidbody>();
    rb->useGravity = false;
    if (k.visitor != Case::Moved) rb->constraints = FreezeRotation | FreezePositionY | FreezePositionZ;
    ContactLog* log = Rec(visitor);
    Steps(5);
    if (k.visitor == Case::Live) rb->setVelocity({4, 0, 0});
    for (int i = 0; i < 100; ++i) {
      token->transform().Rotate({0, 1, 0}, 3.6f, true);
      if (k.visitor == Case::Moved) visitor->transform().setPositionX(-4 + 0.08f * float(i));
      Steps(1);
    }
    EXPECT_EQ(log->triggers.size(), k.reports);
    Destroy(token);
    Destroy(visitor);
    Frames(1);
  }
}
