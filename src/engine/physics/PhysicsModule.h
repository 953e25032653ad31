#pragma once
/// Registers the rigid bodies and colliders with the reflection table; installs the Bullet world.
class Engine;

void RegisterPhysicsTypes();
void InstallPhysics(Engine& engine);
