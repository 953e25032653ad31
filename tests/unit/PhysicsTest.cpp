#include "PhysicsFixture.h"

TEST_F(PhysicsTest, AFallingBoxLandsOnTheFloorAndBothSidesHearItOnce) {
  for (bool plane : {false, true}) {
    SCOPED_TRACE(plane ? "plane floor" : "box floor");
    GameObject* floor = Floor(plane);
    GameObject* box = Box("Crate", {0.3f, 3, -0.2f}, Vector3(1), true);
    ContactLog* boxLog = Rec(box);
    ContactLog* floorLog = Rec(floor);
    Steps(150);  // falls ~2.5 m, lands, settles

    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);  // resting on the face, not sunk or bounced off
    ASSERT_EQ(boxLog->hits.size(), 1u);
    const ContactLog::Hit& h = boxLog->hits[0];
    EXPECT_EQ(h.other.get(), floor);
    EXPECT_EQ(h.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(h.rigidbody, nullptr);
    ASSERT_FALSE(h.contacts.empty());
    for (const ContactPoint& c : h.contacts) {
      EXPECT_NEAR(c.point.y, 0.f, 0.08f);  // within the first step's penetration at ~7 m/s
      EXPECT_NEAR(c.point.x, 0.3f, 0.55f);  // under the box, in world space
      EXPECT_NEAR(c.point.z, -0.2f, 0.55f);
      EXPECT_GT(c.normal.y, 0.99f);  // away from the floor, toward the box
    }
    EXPECT_GT(h.relativeVelocity.y, 5.f);  // the floor approached at the box's falling speed

    ASSERT_EQ(floorLog->hits.size(), 1u);
    EXPECT_EQ(floorLog->hits[0].other.get(), box);
    EXPECT_EQ(floorLog->hits[0].rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_LT(floorLog->hits[0].contacts.at(0).normal.y, -0.99f);
    Destroy(floor);
    Destroy(box);
    Frames(1);
  }
}

TEST_F(PhysicsTest, ABodyEnteringATriggerReportsOnceAndPassesThrough) {
  Floor(false);
  GameObject* zone = Box("Zone", {0, 1, 0}, {3, 2, 3}, false);
  zone->GetComponent<Collider>()->isTrigger = true;
  ContactLog* zoneLog = Rec(zone);
  GameObject* ball = scene().Create("Ball");
  ball->transform().setPosition({0, 5, 0});
  Collider* ballCollider = Add<SphereCollider>(ball);
  Add<Rigidbody>(ball);
  ContactLog* ballLog = Rec(ball);
  Steps(150);  // falls into the zone and comes to rest on the floor inside it

  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  ASSERT_EQ(zoneLog->triggers.size(), 1u);
  EXPECT_EQ(zoneLog->triggers[0], ballCollider);
  ASSERT_EQ(ballLog->triggers.size(), 1u);
  EXPECT_EQ(ballLog->triggers[0], zone->GetComponent<Collider>());
  EXPECT_TRUE(zoneLog->hits.empty());
  ASSERT_EQ(ballLog->hits.size(), 1u);  // the floor only
  EXPECT_EQ(ballLog->hits[0].other->name, "Road");
}

TEST_F(PhysicsTest, WhatCrossingATriggerReportsDependsOnItsBody) {
  struct Case {
    const char* what;
    bool body, kinematic;
    size_t reports;
  };
  for (const Case& k : {Case{"dynamic", true, false, 1}, Case{"kinematic", true, true, 1}, Case{"no body", false, false, 0}}) {
    SCOPED_TRACE(k.what);
    GameObject* zone = Box("Zone", {2, 0, 0}, Vector3(1), false);
    zone->GetComponent<Collider>()->isTrigger = true;
    ContactLog* zoneLog = Rec(zone);
    GameObject* mover = Box("Mover", {0, 0, 0}, Vector3(0.5f), k.body, k.kinematic);
    if (k.body) mover->GetComponent<Rigidbody>()->useGravity = false;
    Add<Mover>(mover);
    Frames(120);  // 6 m along x, through the zone and out
    EXPECT_GT(mover->transform().position().x, 5.f);
    EXPECT_NEAR(mover->transform().position().y, 0.f, 1e-4f);
    EXPECT_EQ(zoneLog->triggers.size(), k.reports);
    Destroy(zone);
    Destroy(mover);
    Frames(1);
  }
}

TEST_F(PhysicsTest, ARayHitsTheNearerBoxAndSeesPosesSetThisFrame) {
  GameObject* nearBox = Box("Near", {0, 0, 5}, Vector3(1), false);
  GameObject* farBox = Box("Far", {0, 0, 10}, Vector3(1), true, true);
  GameObject* veil = Box("Veil", {0, 0, 2}, Vector3(1), false);
  veil->GetComponent<Collider>()->isTrigger = true;  // rays pass through triggers
  Frames(1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));  // direction need not be unit length
  EXPECT_EQ(hit.gameObject, nearBox);
  EXPECT_EQ(hit.collider, nearBox->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.f));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction

  // Moved aside in the same frame, before any physics step: the ray must not see the old pose.
  nearBox->transform().setPositionX(3);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, farBox);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, nearBox);

  // Switched off this frame: no longer in the way.
  farBox->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.f));
  nearBox->GetComponent<Collider>()->enabled = false;
  EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 100.f));
  // A ray that starts inside a collider does not hit it.
  nearBox->GetComponent<Collider>()->enabled = true;
  EXPECT_FALSE(Physics::Raycast({3, 0, 5}, {0, 0, 1}, 100.f));
}

TEST_F(PhysicsTest, RaysMeetSpheresTurnedBoxesAndShapesOfChildren) {
  GameObject* ball = scene().Create("Ball");
  ball->transform().setPosition({0, 0, 10});
  Add<SphereCollider>(ball)->radius = 2;
  GameObject* turned = Box("Turned", {5, 0, 10}, Vector3(1), false);
  turned->transform().setEulerAngles({0, 45, 0});
  GameObject* car = scene().Create("Car");
  car->transform().setPosition({-5, 1, 10});
  Add<Rigidbody>(car)->isKinematic = true;
  GameObject* roof = scene().Create("Roof");
  roof->transform().SetParent(&car->transform(), false);
  roof->transform().setLocalPosition({0, 0.5f, 0});
  Add<BoxCollider>(roof)->size = {1, 0.2f, 1};
  GameObject* hull = scene().Create("Hull");
  hull->transform().SetParent(&car->transform(), false);
  Add<BoxCollider>(hull)->size = {1, 0.5f, 2};
  Frames(1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, ball);
  EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 10.5f}, {0, 0, 1}, 100.f));  // from inside the ball

  ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, turned);
  EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.5f), 1e-3f);  // onto the leading edge of the turned square
  ASSERT_TRUE(Physics::Raycast({5.2f, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-3f);

  // Both children are one body; the ray names the shape it met.
  ASSERT_TRUE(Physics::Raycast({-5, 5, 10}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, roof);
  EXPECT_NEAR(hit.point.y, 1.6f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({-5, 5, 10.8f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, hull);
  EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);
  car->transform().setPositionX(-8);  // the whole body moves with its object, before any step
  ASSERT_TRUE(Physics::Raycast({-8, 5, 10.8f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, hull);
  EXPECT_EQ(world().bodyCount(), 3);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMoveUnderImpulsesOrGravity) {
  using namespace RigidbodyConstraints;
  struct Case {
    const char* what;
    int constraints;
    bool still[3];
  };
  const Case cases[] = {
      {"FreezePositionY", FreezePositionY, {false, true, false}},
      {"FreezePositionX", FreezePositionX, {true, false, false}},
      {"FreezePosition", FreezePosition, {true, true, true}},
      {"FreezeAll", FreezeAll, {true, true, true}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject* go = Box("Frozen", {1, 2, 3}, Vector3(1), true);
    go->transform().setEulerAngles({0, 30, 0});
    const Quaternion rot0 = go->transform().rotation();
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    rb->constraints = k.constraints;
    rb->AddForce({4, 6, -3});
    rb->setAngularVelocity({0, 0, 5});
    Steps(30);
    const Vector3 p = go->transform().position();
    const Vector3 p0{1, 2, 3};
    for (int axis = 0; axis < 3; ++axis) {
      if (k.still[axis]) {
        EXPECT_EQ(p[axis], p0[axis]) << "axis " << axis;
        EXPECT_EQ(rb->velocity()[axis], 0.f) << "axis " << axis;
      } else {
        EXPECT_GT(std::fabs(p[axis] - p0[axis]), 0.1f) << "axis " << axis;
      }
    }
    if (k.constraints & FreezeRotation) EXPECT_EQ(go->transform().rotation(), rot0);
    else EXPECT_LT(std::fabs(glm::dot(go->transform().rotation(), rot0)), 0.999f);  // it spun
    Destroy(go);
    Frames(1);
  }
}

TEST_F(PhysicsTest, AnImpulseIsAVelocityChangeTimesMassAndDragSlowsPerStep) {
  GameObject* go = Box("Puck", {0, 0, 0}, Vector3(1), true);
  Rigidbody* rb = go->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->mass = 4;
  rb->AddForce({0, 0, 20});
  EXPECT_EQ(rb->velocity(), Vector3(0));  // applied by the next step
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 5.f, 1e-4f);
  EXPECT_NEAR(go->transform().position().z, 5.f * Time::fixedDeltaTime, 1e-4f);

  rb->drag = 1;
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 5.f / (1 + Time::fixedDeltaTime), 1e-3f);
  rb->drag = 0;
  rb->setVelocity({1, 0, 0});
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 0.f, 1e-4f);
}

TEST_F(PhysicsTest, AHardPushDoesNotCarryABodyThroughTheRoad) {
  GameObject* road = Floor(true);
  ContactLog* roadLog = Rec(road);
  GameObject* car = Box("Car", {0, 1, 0}, {0.8f, 0.4f, 1.6f}, true);
  car->GetComponent<Rigidbody>()->AddForce({0, -100, 0});  // 100 m/s straight down: 2 m in one step
  Steps(30);
  EXPECT_GT(car->transform().position().y, 0.f);
  EXPECT_EQ(roadLog->hits.size(), 1u);
}

TEST_F(PhysicsTest, APoseSetOnTheTransformIsATeleportThatKeepsTheVelocity) {
  GameObject* go = Box("Car", {0, 0, 0}, Vector3(1), true);
  Rigidbody* rb = go->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->setVelocity({0, 0, 10});
  Steps(5);
  go->transform().setPosition({-1, 0, 35});
  Steps(1);
  EXPECT_NEAR(go->transform().position().z, 35 + 10 * Time::fixedDeltaTime, 1e-3f);
  EXPECT_NEAR(go->transform().position().x, -1.f, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 10.f, 1e-3f);

  // A kinematic body follows MovePosition and writes it back to its transform after the step.
  rb->isKinematic = true;
  rb->MovePosition({2, 0, 1});
  EXPECT_NEAR(go->transform().position().z, 35.2f, 1e-3f);
  Steps(1);
  EXPECT_NEAR(go->transform().position().x, 2.f, 1e-5f);
  EXPECT_NEAR(go->transform().position().z, 1.f, 1e-5f);
  Steps(10);  // and stays there: no gravity, no drift
  EXPECT_NEAR(go->transform().position().y, 0.f, 1e-6f);
}

TEST_F(PhysicsTest, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
  GameObject* pusher = Box("Hero", {0, 0, 0}, Vector3(1), true, true);
  Add<Mover>(pusher)->perFrame = 0.08f;
  ContactLog* pusherLog = Rec(pusher);
  GameObject* car = Box("Car", {3, 0, 0}, Vector3(1), true);
  car->GetComponent<Rigidbody>()->useGravity = false;
  ContactLog* carLog = Rec(car);
  // Two parked bodies resting inside each other never report.
  GameObject* parkedA = Box("Parked", {20, 0, 0}, Vector3(1), true, true);
  GameObject* parkedB = Box("Parked", {20.3f, 0, 0}, Vector3(1), true, true);
  ContactLog* parkedLog = Rec(parkedA);
  Rec(parkedB);
  Frames(60);

  ASSERT_EQ(carLog->hits.size(), 1u);
  EXPECT_EQ(carLog->hits[0].other.get(), pusher);
  EXPECT_EQ(carLog->hits[0].rigidbody, pusher->GetComponent<Rigidbody>());
  EXPECT_GT(carLog->hits[0].relativeVelocity.x, 2.f);  // the pusher came at it at ~5 m/s
  EXPECT_EQ(pusherLog->hits.size(), 1u);
  EXPECT_GT(car->transform().position().x, pusher->transform().position().x + 0.95f);  // pushed ahead, not overlapped
  EXPECT_GT(car->GetComponent<Rigidbody>()->velocity().x, 1.f);
  EXPECT_TRUE(parkedLog->hits.empty());
  EXPECT_EQ(parkedA->transform().position().x, 20.f);
  EXPECT_EQ(parkedB->transform().position().x, 20.3f);
}

TEST_F(PhysicsTest, APooledCarLandsOnTheRoadWhenReleasedAndParksQuietly) {
  GameObject* road = Floor(true);
  ContactLog* roadLog = Rec(road);
  GameObject* car = Box("Car", {20, 0.43f, 0}, {0.8f, 0.8f, 1.6f}, true, true);
  GameObject* neighbour = Box("Car", {20, 0.43f, 0.5f}, {0.8f, 0.8f, 1.6f}, true, true);  // parked inside it
  ContactLog* carLog = Rec(car);
  Rigidbody* rb = car->GetComponent<Rigidbody>();
  Steps(10);
  EXPECT_TRUE(carLog->hits.empty());
  EXPECT_EQ(car->transform().position(), Vector3(20, 0.43f, 0));

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // Released: placed ahead on the road, made a live body at rest.
    car->transform().setPosition({0.5f, 0.43f, 3});
    rb->isKinematic = false;
    rb->setVelocity(Vector3(0));
    Steps(60);
    EXPECT_NEAR(car->transform().position().y, 0.4f, 0.03f);
    EXPECT_NEAR(car->transform().position().z, 3.f, 0.01f);
    ASSERT_EQ(carLog->hits.size(), size_t(round));
    EXPECT_EQ(carLog->hits.back().other.get(), road);
    EXPECT_EQ(roadLog->hits.size(), size_t(round));
    // Parked again beside the road, next to the other parked car: no report, no motion.
    rb->setVelocity(Vector3(0));
    rb->isKinematic = true;
    car->transform().setPositionX(20);
    Steps(30);
    EXPECT_EQ(car->transform().position().x, 20.f);
    EXPECT_NEAR(car->transform().position().y, 0.4f, 0.03f);
    EXPECT_EQ(rb->velocity(), Vector3(0));
    EXPECT_EQ(carLog->hits.size(), size_t(round));
  }
  EXPECT_EQ(neighbour->transform().position(), Vector3(20, 0.43f, 0.5f));
}

TEST_F(PhysicsTest, DestroyingAnObjectMidContactIsSafe) {
  GameObject* floor = Floor(false);
  ContactLog* floorLog = Rec(floor);
  floorLog->destroyOther = true;  // the floor swallows what lands on it
  const Ref<GameObject> first = Box("First", {0, 1, 0}, Vector3(1), true);
  const Ref<ContactLog> firstLog = Rec(first);
  Steps(60);
  EXPECT_FALSE(first);
  EXPECT_FALSE(firstLog);  // went before its own report, so it never got one
  EXPECT_EQ(floorLog->hits.size(), 1u);

  // Destroyed from outside while resting: its partner carries on; then the floor itself goes.
  floorLog->destroyOther = false;
  GameObject* second = Box("Second", {0, 0.5f, 0}, Vector3(1), true);
  GameObject* third = Box("Third", {0, 1.5f, 0}, Vector3(1), true);
  Steps(30);
  Destroy(second);
  Steps(60);
  EXPECT_NEAR(third->transform().position().y, 0.5f, 0.05f);  // fell onto the floor
  Destroy(floor);
  Steps(30);
  EXPECT_LT(third->transform().position().y, -0.5f);
  EXPECT_EQ(world().bodyCount(), 1);
}

TEST_F(PhysicsTest, AnInactiveObjectOrDisabledColliderTakesNoPart) {
  struct Case {
    const char* what;
    bool deactivate;
  };
  for (const Case& k : {Case{"inactive object", true}, Case{"disabled collider", false}}) {
    SCOPED_TRACE(k.what);
    GameObject* floor = Floor(false);
    ContactLog* floorLog = Rec(floor);
    if (k.deactivate) floor->SetActive(false);
    else floor->GetComponent<Collider>()->enabled = false;
    GameObject* box = Box("Box", {0, 1, 0}, Vector3(1), true);
    Steps(30);
    EXPECT_LT(box->transform().position().y, 0.f);  // fell through
    EXPECT_TRUE(floorLog->hits.empty());
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 20.f) && box->transform().position().y > 0);

    // Back in play: the next box lands on it.
    if (k.deactivate) floor->SetActive(true);
    else floor->GetComponent<Collider>()->enabled = true;
    Destroy(box);
    GameObject* next = Box("Next", {0, 1, 0}, Vector3(1), true);
    Steps(60);
    EXPECT_NEAR(next->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(floorLog->hits.size(), 1u);

    // A body on an inactive object neither falls nor reports.
    next->SetActive(false);
    next->transform().setPositionY(3);
    Steps(30);
    EXPECT_EQ(next->transform().position().y, 3.f);
    Destroy(floor);
    Destroy(next);
    Frames(1);
  }
}

TEST_F(PhysicsTest, AStaticColliderMovedByItsTransformLiftsWhatRestsOnIt) {
  GameObject* floor = Floor(false);
  GameObject* box = Box("Box", {0, 0.5f, 0}, Vector3(1), true);
  Steps(30);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  for (int i = 0; i < 10; ++i) {  // up by 0.1 a step
    floor->transform().setPositionY(floor->transform().position().y + 0.1f);
    Steps(1);
  }
  Steps(30);
  EXPECT_NEAR(box->transform().position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, ColliderOnAChildBelongsToTheParentBody) {
  ContactLog* floorLog = Rec(Floor(false));
  GameObject* car = scene().Create("Car");
  car->transform().setPosition({0, 2, 0});
  Rigidbody* rb = Add<Rigidbody>(car);
  ContactLog* carLog = Rec(car);
  GameObject* hull = scene().Create("Hull");
  hull->transform().SetParent(&car->transform(), false);
  hull->transform().setLocalPosition({0, -0.25f, 0});
  ContactLog* hullLog = Rec(hull);
  Add<BoxCollider>(hull)->size = {1, 0.5f, 1};
  Steps(120);
  // The hull's bottom sits on the floor: the car's origin rests 0.5 above it.
  EXPECT_NEAR(car->transform().position().y, 0.5f, 0.03f);
  ASSERT_EQ(carLog->hits.size(), 1u);
  EXPECT_TRUE(hullLog->hits.empty());  // the report goes to the object with the body
  ASSERT_EQ(floorLog->hits.size(), 1u);
  EXPECT_EQ(floorLog->hits[0].other.get(), car);  // the other side is named by its body's object …
  EXPECT_EQ(floorLog->hits[0].collider, hull->GetComponent<Collider>());  // … and the shape it touched
  EXPECT_EQ(floorLog->hits[0].rigidbody, rb);
  EXPECT_GT(rb->velocity().y, -0.1f);
  EXPECT_EQ(world().bodyCount(), 2);
}

TEST_F(PhysicsTest, ScriptsReachTheBodyAndAnyColliderByName) {
  GameObject* go = Box("Box", {0, 0, 0}, Vector3(1), true);
  const TypeInfo* rbType = Registry::Get().Find("Rigidbody");
  const TypeInfo* colliderType = Registry::Get().Find("Collider");
  ASSERT_TRUE(rbType && colliderType);
  EXPECT_EQ(go->GetComponent(colliderType), go->GetComponent<BoxCollider>());
  Component* rb = go->GetComponent(rbType);
  ASSERT_NE(rb, nullptr);
  for (const char* field : {"isKinematic", "velocity", "drag", "mass", "useGravity", "constraints", "angularVelocity"})
    EXPECT_NE(rbType->FindField(field), nullptr) << field;
  for (const char* op : {"AddForce", "MovePosition", "WakeUp"}) EXPECT_NE(rbType->FindOp(op), nullptr) << op;
  ASSERT_TRUE(rbType->FindField("velocity")->set(rb, Value(Vector3(0, 3, 0))));
  EXPECT_EQ(static_cast<Rigidbody*>(rb)->velocity(), Vector3(0, 3, 0));
  ASSERT_TRUE(rbType->FindField("isKinematic")->set(rb, Value(true)));
  EXPECT_TRUE(static_cast<Rigidbody*>(rb)->isKinematic);
  EXPECT_NE(Registry::Get().Find("PlaneCollider")->FindField("isTrigger"), nullptr);
  EXPECT_NE(Registry::Get().Find("SphereCollider")->FindField("radius"), nullptr);
}
