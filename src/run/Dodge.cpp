#include "run/Dodge.h"

#include <cmath>

#include "hud/HUD.h"
#include "platform/Physics.h"
#include "platform/Random.h"

void Dodge::Start() {
  restRotation_ = transform().rotation();
  GameObject* cam = MainCamera();
  hud_ = cam ? cam->GetComponent<HUD>() : nullptr;
  rayDir = transform().TransformDirection(Vector3(0, 90, 0));
  if (!rotationRef) {
    GameObject* helper = Scenes::Active().Create(gameObject().name + " rotationRef");
    rotationRef = helper;
  }
  tx = 0;
}

void Dodge::Update() {
  // Traffic holds its line while the road stands still.
  if (const HUD* hud = hud_.get(); hud && hud->RoadHalted()) return;
  Transform& tr = transform();
  const Vector3 pos = tr.position();
  // A vehicle parked beside the road (x 15 … 29) is out of play: lined up behind another parked one it
  // would otherwise swerve onto the road.
  if (std::fabs(pos.x) >= kParkedX) return;
  ray1 = {pos.x - 0.5f, pos.y, pos.z + 0.1f};
  ray2 = {pos.x + 0.5f, pos.y, pos.z + 0.1f};

  // Both rays must meet something: the second is cast only when the first did.
  RaycastHit h1, h2;
  if (!LookAhead(ray1, h1) || !LookAhead(ray2, h2)) return;
  GameObject* ahead = h1.distance <= h2.distance ? h1.gameObject : h2.gameObject;
  nearHit = ahead;
  if (!ahead || !LookTarget) return;

  Transform& look = LookTarget->transform();
  look.setPositionZ(pos.z + 3.f);
  if (rotationRef) rotationRef->transform().setPosition(pos);

  if (math::Distance(pos, ahead->transform().position()) < 15.f) {
    tx = SwerveTarget(ahead->transform().position().x);
    resetTime = 60;
    xspeed = 0.06f;
  } else if (ahead->name == "Plane" && resetTime <= 0) {
    resetTime = 60;
    if (Random::Range(0, 9) <= 3 && RandomMovementEnabled) {
      tx = DriftTarget(Random::Range(-0.5f - pos.x, 0.5f - pos.x));
      xspeed = 0.03f;
      // Give up the drift when something already stands near that line.
      RaycastHit probe;
      if (LookAhead({(tx - pos.x) * 0.5f, pos.y, pos.z}, probe, 7.f) || LookAhead({tx, pos.y, pos.z}, probe, 7.f))
        tx = pos.x;
    }
  }
  resetTime -= 1;

  look.setPositionX(math::Lerp(look.position().x, tx, xspeed));
  if (rotationRef) {
    Transform& ref = rotationRef->transform();
    ref.LookAt(look.position());
    const Vector3 facing = ref.forward();
    const float yaw = std::atan2(facing.x, facing.z) * math::kRadToDeg;
    tr.setRotation(math::AngleAxis(math::Clamp(yaw, -kMaxYawDegrees, kMaxYawDegrees), {0, 1, 0}) * restRotation_);
  }
  tr.setPositionX(math::Lerp(pos.x, look.position().x, 0.3f));
}

bool Dodge::LookAhead(Vector3 origin, RaycastHit& hit, float maxDistance) const {
  const Vector3 step = math::Normalized(rayDir);
  float travelled = 0;
  // A swerving car's nose reaches across its own rays: go on past its own colliders (a ray from inside a
  // collider passes it by).
  for (int pass = 0; pass < 4; ++pass) {
    if (!Physics::Raycast(origin, rayDir, hit, maxDistance - travelled)) return false;
    travelled += hit.distance;
    if (hit.gameObject != &gameObject()) {
      hit.distance = travelled;
      return true;
    }
    origin = hit.point + step * 1e-3f;
  }
  return false;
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
