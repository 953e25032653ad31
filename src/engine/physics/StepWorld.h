#pragma once
/// Bullet's dynamics world with the per-step passes trimmed to what this game's objects need.
#include <btBulletDynamicsCommon.h>

class StepWorld : public btDiscreteDynamicsWorld {
public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
  /// Velocities of moved objects, from how far they went: only those that push anything need them (a
  /// trigger's would be read by no one).
  void saveKinematicState(btScalar timeStep) override;
};
