#include "engine/physics/PhysicsModule.h"
#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Describe.h"
#include "platform/Physics.h"

void RegisterPhysicsTypes() {
  RegisterClass<Rigidbody>("Rigidbody");
  // Collider first: the shapes name it as their base, so that "Collider" finds any of them.
  RegisterClass<Collider>("Collider");
  RegisterClass<BoxCollider>("BoxCollider");
  RegisterClass<SphereCollider>("SphereCollider");
  RegisterClass<PlaneCollider>("PlaneCollider");
}

void InstallPhysics(Engine& engine) { engine.AddSystem(std::make_unique<PhysicsWorld>()); }
