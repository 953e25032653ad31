#include "engine/physics/StepWorld.h"

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (body.isKinematicObject() && body.hasContactResponse() && body.getActivationState() != ISLAND_SLEEPING)
      body.saveKinematicState(timeStep);
  }
}

namespace {
bool Shapeless(const btCollisionObject& o) {
  const btCollisionShape* shape = o.getCollisionShape();
  return shape->isCompound() && static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0;
}
}  // namespace

void StepWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject& o = *m_collisionObjects[i];
    if ((m_forceUpdateAllAabbs || o.isActive()) && !Shapeless(o)) updateSingleAabb(&o);
  }
}
