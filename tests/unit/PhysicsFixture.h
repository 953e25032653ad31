#pragma once
/// The physics tests' fixture: an engine with an empty scene, boxes, floors and components that log reports.
#include "EngineFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Describe.h"
#include "platform/Physics.h"

namespace physics_test {

/// Writes down every report its object receives; can destroy what it touches.
class ContactLog : public Component {
public:
  struct Hit {
    Ref<GameObject> other;
    Collider* collider;
    Rigidbody* rigidbody;
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
  };
  std::vector<Hit> hits;
  std::vector<Collider*> triggers;
  bool destroyOther = false;

  void OnCollisionEnter(const Collision& c) override {
    hits.push_back({c.gameObject, c.collider, c.rigidbody, c.relativeVelocity,
                    std::vector<ContactPoint>(c.contacts, c.contacts + c.contactCount)});
    if (destroyOther) Destroy(c.gameObject);
  }
  void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

/// Moves its object along x by a fixed amount every frame, as game code moves pooled objects.
class Mover : public Component {
public:
  float perFrame = 0.05f;
  void Update() override { transform().setPositionX(transform().position().x + perFrame); }
};

/// Drives its body along z with MovePosition in the physics tick, as the run drives a convoy.
class MoveDriver : public Component {
public:
  float perStep = -0.2f;
  void FixedUpdate() override {
    if (Rigidbody* rb = gameObject().GetComponent<Rigidbody>())
      rb->MovePosition(transform().position() + Vector3(0, 0, perStep));
  }
};

}  // namespace physics_test

using physics_test::ContactLog;
using physics_test::Mover;
using physics_test::MoveDriver;

class PhysicsTest : public EngineTest {
protected:
  void SetUp() override {
    if (!TypeOf<ContactLog>()) {
      RegisterClass<ContactLog>("PhysicsContactLog");
      RegisterClass<Mover>("PhysicsMover");
      RegisterClass<MoveDriver>("PhysicsMoveDriver");
      Registry::Get().Finalize();
    }
    EngineTest::SetUp();
  }

  template <class T>
  T* Add(GameObject* go) {
    T* c = go->AddComponent<T>();
    engine->AwakeAndStart(*c);
    return c;
  }

  /// A box at `pos`; with a Rigidbody unless `body` is false.
  GameObject* Box(const char* name, Vector3 pos, Vector3 size, bool body, bool kinematic = false) {
    GameObject* go = scene().Create(name);
    go->transform().setPosition(pos);
    Add<BoxCollider>(go)->size = size;
    if (body) Add<Rigidbody>(go)->isKinematic = kinematic;
    return go;
  }
  GameObject* Floor(bool plane) {
    GameObject* go = scene().Create("Road");
    if (plane) {
      Add<PlaneCollider>(go);  // face at y = 0
    } else {
      go->transform().setPosition({0, -0.5f, 0});
      Add<BoxCollider>(go)->size = {10, 1, 10};
    }
    return go;
  }
  ContactLog* Rec(GameObject* go) { return Add<ContactLog>(go); }
  PhysicsWorld& world() { return *engine->FindSystem<PhysicsWorld>(); }
  /// Frames of exactly one physics step each.
  void Steps(int n) { Frames(n, Time::fixedDeltaTime); }
};
