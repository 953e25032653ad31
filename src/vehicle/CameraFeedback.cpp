/*
 * Drives camera motion, crash shake and exhaust smoke in small steps taken each frame. CamMovement
 * waits for the world to start, then eases back and up to the driving pose while blending the
 * field of view toward the angle isZoomed selects. Shake jolts its object around a saved rest pose
 * and puts it back at the end. VehicleTrail counts down a random delay, plays its emitter and
 * leaves a coroutine to stop it.
 */
#include "vehicle/CameraFeedback.h"

#include <cstdio>

#include "hud/HUD.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "run/World.h"

void CamMovement::Start() {
  firstMovementDone = false;
  transform().setPositionY(3.3f);
  transform().setPositionZ(-9.7f);
  HudScript = GetComponent<HUD>();
  camera_ = GetComponent<Camera>();
}

// Each axis closes 0.5% of its gap plus a fixed 0.01, which keeps it moving as the gap shrinks.
// From the start pose, z goes -9.7 to -9.7065 to -9.7165 and y goes 3.3 to 3.3165 to 3.3265. Steps
// are per frame, so the frame rate sets how long the ease lasts.
bool CamMovement::EaseStep(float& y, float& z) {
  z = math::Lerp(z, -11.f, 0.005f);
  y = math::Lerp(y, 6.6f, 0.005f);
  if (z > -11.f) z -= 0.01f;
  if (y < 6.5f) y += 0.01f;
  return Arrived(y, z);
}

bool CamMovement::Arrived(float y, float z) {
  // The height only creeps toward 6.6 by a 0.005 lerp, which in floats stalls a few ulps short of it; a
  // thousandth of slack lets the ease finish.
  return z <= -11.f && y >= 6.6f - 1e-3f;
}

void CamMovement::Update() {
  // A missing HUD counts as not paused, but a missing world stops the ease and the zoom alike.
  if ((HudScript && HudScript->Paused) || !WorldScript || !WorldScript->isStarted) return;
  Transform& tr = transform();
  Vector3 p = tr.position();
  if (!firstMovementDone) {
    EaseStep(p.y, p.z);
    tr.setPosition(p);
  }
  if (Arrived(p.y, p.z)) firstMovementDone = true;
  // At 60 frames a second the factor is 5/60, so a zoom from 57 to 50 starts with a drop of about
  // 0.58.
  if (Camera* cam = camera_)
    cam->fieldOfView = math::Lerp(cam->fieldOfView, float(isZoomed ? zoom : normal), Time::deltaTime() * float(smooth));
}

// Clears the same flag ZoomCamera sets, so it also ends a zoom begun there.
Routine CamMovement::ZoomFor(float time) {
  isZoomed = true;
  co_await WaitForSeconds(time);
  isZoomed = false;
}

void CamMovement::Reflect(TypeBuilder<CamMovement>& b) {
  b.field("WorldScript", &CamMovement::WorldScript)
      .field("HudScript", &CamMovement::HudScript)
      .field("firstMovementDone", &CamMovement::firstMovementDone)
      .field("zoom", &CamMovement::zoom)
      .field("normal", &CamMovement::normal)
      .field("smooth", &CamMovement::smooth)
      .field("isZoomed", &CamMovement::isZoomed)
      .op("ZoomCamera", &CamMovement::ZoomCamera)
      .op("ZoomFor", &CamMovement::ZoomFor);
}

// ---------------------------------------------------------------------------------------------------------

void Shake::ShakeN() {
  // A second crash during a shake must keep the first rest pose: saving the jolted one would leave
  // the object displaced afterwards.
  if (!Shaked) {
    originPosition = transform().position();
    originRotation = transform().rotation();
  }
  Shaked = true;
  shake_decay = 0.003f;
  shake_intensity = 0.03f;
}

void Shake::Update() {
  if (!Shaked) return;
  Transform& tr = transform();
  // Ten jolts of 0.03 shrinking by 0.003 (in floats the tenth step lands just below zero).
  if (shake_intensity > 0) {
    // Offsets start from the rest pose, not the last jolt, so they cannot add up.
    tr.setPosition(originPosition + Random::Cosmetic().insideUnitSphere() * shake_intensity);
    const float k = 0.2f;
    Quaternion q = originRotation;
    q.x += k * Random::Cosmetic().Range(-shake_intensity, shake_intensity);
    q.y += k * Random::Cosmetic().Range(-shake_intensity, shake_intensity);
    q.z += k * Random::Cosmetic().Range(-shake_intensity, shake_intensity);
    q.w += k * Random::Cosmetic().Range(-shake_intensity, shake_intensity);
    // The noise, at most 0.006 per component on the first jolt, breaks the unit length a rotation
    // needs.
    tr.setRotation(glm::normalize(q));
    shake_intensity -= shake_decay;
  } else {
    Shaked = false;
    tr.setPosition(originPosition);
    tr.setRotation(originRotation);
  }
}

void Shake::Reflect(TypeBuilder<Shake>& b) {
  b.field("originPosition", &Shake::originPosition)
      .field("originRotation", &Shake::originRotation)
      .field("Shaked", &Shake::Shaked)
      .field("shake_decay", &Shake::shake_decay)
      .field("shake_intensity", &Shake::shake_intensity)
      .op("ShakeN", &Shake::ShakeN);
}

// ---------------------------------------------------------------------------------------------------------

void VehicleTrail::Start() {
  counter = Random::Cosmetic().Range(smokeSpawnDelayMin, smokeSpawnDelayMax);
  emitter_ = GetComponent<ParticleSystem>();
  if (emitter_) emitter_->Stop();
}

void VehicleTrail::Update() {
  counter -= Time::deltaTime();
  if (counter <= 0 && emitter_ && emitter_->isStopped()) emitter_->Play();
  // Started every frame; the routine returns at once unless a burst is playing and the delay has
  // run out.
  StartCoroutine(WaitAndStopTrail());
}

Routine VehicleTrail::WaitAndStopTrail() {
  // A continuous trail is never stopped here, so it plays on after its first delay.
  if (isContinuous || counter >= 0 || !emitter_ || !emitter_->isPlaying()) co_return;
  co_await WaitForSeconds(1.f);
  // The emitter is checked again because it may have gone during the wait.
  if (emitter_) emitter_->Stop();
  counter = Random::Cosmetic().Range(smokeSpawnDelayMin, smokeSpawnDelayMax);
}

void VehicleTrail::Reflect(TypeBuilder<VehicleTrail>& b) {
  b.field("isContinuous", &VehicleTrail::isContinuous)
      .field("smokeSpawnDelayMin", &VehicleTrail::smokeSpawnDelayMin)
      .field("smokeSpawnDelayMax", &VehicleTrail::smokeSpawnDelayMax)
      .field("counter", &VehicleTrail::counter)
      .op("WaitAndStopTrail", &VehicleTrail::WaitAndStopTrail);
}

// ---------------------------------------------------------------------------------------------------------

void ViewPosition::Update() {
  Camera* cam = Camera::main();
  if (!cam) return;
  const Vector3 p = cam->ScreenToWorldPoint(Input::mousePosition());
  char line[96];
  std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  Log::Write(line);
}
