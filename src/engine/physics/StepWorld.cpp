/*
 * Narrower versions of three Bullet passes, each a loop over the world's object lists that skips
 * objects on which the work would be wasted.
 */
#include "engine/physics/StepWorld.h"

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    // Whatever is skipped here, asleep or without contact response, keeps the velocities it
    // already had.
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

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // Reset before any body is skipped, so that a fraction cut short in an earlier step cannot
    // linger.
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject() || body->getCcdSquareMotionThreshold() == 0) continue;
    // The step has just predicted where the body goes (its interpolation pose): no need to work it out again
    // for the bodies that stay within their threshold.
    const btScalar motion =
        (body->getInterpolationWorldTransform().getOrigin() - body->getWorldTransform().getOrigin()).length2();
    // Both sides are squared lengths: with a threshold of 0.5 (0.25 squared), a move of 0.4 gives
    // 0.16 and is not swept, one of 0.6 gives 0.36 and is.
    if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold() < motion)
      createPredictiveContactsInternal(&body, 1, timeStep);
  }
}
