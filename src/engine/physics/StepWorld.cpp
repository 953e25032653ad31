#include "engine/physics/StepWorld.h"

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (body.isKinematicObject() && body.hasContactResponse() && body.getActivationState() != ISLAND_SLEEPING)
      body.saveKinematicState(timeStep);
  }
}
