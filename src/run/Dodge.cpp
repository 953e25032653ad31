/*
 * Steers a vehicle by moving a look target sideways and letting the vehicle follow it. Each update
 * casts two parallel rays, takes the nearer hit, and chooses a new target x when that hit is close
 * or a random drift is due. The look target then eases toward that x, a helper object aimed at it
 * supplies the turn, and the vehicle closes part of the gap. Unless both rays hit something, the
 * update ends without steering.
 */
#include "run/Dodge.h"

#include <cmath>

#include "platform/Physics.h"
#include "platform/Random.h"

void Dodge::Start() {
  // The vehicle's own y axis, taken once: turns made later in `Update` do not swing the rays.
  rayDir = transform().TransformDirection(Vector3(0, 90, 0));
  if (!rotationRef) {
    GameObject* helper = Scenes::Active().Create(gameObject().name + " rotationRef");
    rotationRef = helper;
  }
  tx = 0;
}

void Dodge::Update() {
  Transform& tr = transform();
  const Vector3 pos = tr.position();
  // A vehicle parked beside the road (x 15 … 29) is out of play: lined up behind another parked one it
  // would otherwise swerve onto the road.
  if (std::fabs(pos.x) >= kParkedX) return;
  ray1 = {pos.x - 0.5f, pos.y, pos.z + 0.1f};
  ray2 = {pos.x + 0.5f, pos.y, pos.z + 0.1f};

  RaycastHit h1, h2;
  const bool hit1 = Physics::Raycast(ray1, rayDir, h1);
  const bool hit2 = Physics::Raycast(ray2, rayDir, h2);
  if (!hit1 || !hit2) return;
  GameObject* ahead = h1.distance <= h2.distance ? h1.gameObject : h2.gameObject;
  nearHit = ahead;
  if (!ahead || !LookTarget) return;

  Transform& look = LookTarget->transform();
  look.setPositionZ(pos.z + 3.f);
  if (rotationRef) rotationRef->transform().setPosition(pos);

  if (math::Distance(pos, ahead->transform().position()) < 15.f) {
    // Chosen again on each update while the obstacle is close; one at x = −1 gives 1.5. The reset
    // also holds off drifting for 60 updates after the last swerve.
    tx = SwerveTarget(ahead->transform().position().x);
    resetTime = 60;
    xspeed = 0.06f;
  } else if (ahead->name == "Plane" && resetTime <= 0) {
    resetTime = 60;
    if (Random::Range(0, 9) <= 3 && RandomMovementEnabled) {
      // The draw lies within 0.5 of the mirrored position: from x = 1.2 it falls in −1.7 … −0.7,
      // and the clamp cuts that to −1.5 … −0.7.
      tx = DriftTarget(Random::Range(-0.5f - pos.x, 0.5f - pos.x));
      xspeed = 0.03f;
      // Give up the drift when something already stands near that line.
      RaycastHit probe;
      if (Physics::Raycast({(tx - pos.x) * 0.5f, pos.y, pos.z}, rayDir, probe, 7.f) ||
          Physics::Raycast({tx, pos.y, pos.z}, rayDir, probe, 7.f))
        tx = pos.x;
    }
  }
  resetTime -= 1;

  // Covers a fixed share of the remaining gap per update: from 0 toward 1.5 at 0.06, the first
  // step is 0.09.
  look.setPositionX(math::Lerp(look.position().x, tx, xspeed));
  Quaternion q = tr.rotation();
  if (rotationRef) {
    rotationRef->transform().LookAt(look.position());
    // Only the quaternion's y component is replaced, which breaks unit length, hence the
    // normalising below.
    q.y = math::Clamp(rotationRef->transform().rotation().y, -0.5f, 0.5f);
  }
  tr.setRotation(glm::normalize(q));
  tr.setPositionX(math::Lerp(pos.x, look.position().x, 0.3f));
}

void Dodge::Reflect(TypeBuilder<Dodge>& b) {
  b.field("LookTarget", &Dodge::LookTarget)
      .field("RandomMovementEnabled", &Dodge::RandomMovementEnabled)
      .field("rotationRef", &Dodge::rotationRef)
      .field("rayDir", &Dodge::rayDir)
      .field("ray1", &Dodge::ray1)
      .field("ray2", &Dodge::ray2)
      .field("nearHit", &Dodge::nearHit)
      .field("tx", &Dodge::tx)
      .field("xspeed", &Dodge::xspeed)
      .field("resetTime", &Dodge::resetTime);
}
