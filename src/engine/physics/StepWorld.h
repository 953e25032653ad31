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

public:
  /// Bounds of awake objects. A body without shapes (an empty compound) overlaps nothing: its bounds are left
  /// alone, so that its moves cost the pair search nothing.
  void updateAabbs() override;
};
