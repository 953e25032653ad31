#pragma once
/// Bullet's dynamics world with the per-step passes trimmed to what this game's objects need.
#include <btBulletDynamicsCommon.h>

class StepWorld : public btDiscreteDynamicsWorld {
public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// Bounds of awake objects. A body without shapes (an empty compound) overlaps nothing: its bounds are left
  /// alone, so that its moves cost the pair search nothing.
  void updateAabbs() override;
  /// Bodies here carry no motion state: the physics world reads their poses back itself.
  void synchronizeMotionStates() override {}

protected:
  /// Velocities of moved objects, from how far they went: only those that push anything need them (a
  /// trigger's would be read by no one).
  void saveKinematicState(btScalar timeStep) override;
  /// Sweeps ahead only the bodies that move further in this step than their sweep threshold.
  void createPredictiveContacts(btScalar timeStep) override;
  /// Sleep is the physics world's own call: live bodies never sleep, and moved objects are put to sleep in the
  /// first step in which they stay put. Bullet's pass would decide nothing here.
  void updateActivationState(btScalar) override {}
};
