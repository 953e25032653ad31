/*
 * Steers the player's vehicle by tilt and reports its collisions to the world object as messages.
 * Each frame TiltSteps shifts the look target sideways, LateralMove brings the vehicle after it,
 * and ComputeFacing derives the rotation from the new position, so the three must run in that
 * order. HeroBase holds this shared state; HeroController applies the facing directly, while
 * TaxiHeroController spins when it is not being driven. A hit places the spark, and CheckSpark,
 * started each frame, parks it again.
 */
#include "vehicle/HeroController.h"

#include "hud/HUD.h"
#include "game/SceneTable.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "run/World.h"
#include "vehicle/Steering.h"

namespace {
const Vector3 kSparkPark{-5, 0, -10};

bool IsConvoyTag(const GameObject& g) {
  return g.CompareTag("Politician") || g.CompareTag("Ambulance") || g.CompareTag("Police");
}
// Contacts with these objects, matched by exact name, raise no crash and no spark.
bool IsIgnored(const GameObject& g) { return g.name == "Road" || g.name == "RainCollider"; }
}  // namespace

void HeroBase::Start() {
  // The target starts straight ahead, so the vehicle has no sideways pull until the first tilt.
  HeroLookTarget = transform().position() + Vector3(0, 0, 3);
  WorldScript = WorldObject ? WorldObject->GetComponent<World>() : nullptr;
  GameObject* cam = MainCamera();
  HUDScript = cam ? cam->GetComponent<HUD>() : nullptr;
  tiltDir = Vector3(0);
  ParkSpark(Spark);
  Sparking = false;
}

void HeroBase::ParkSpark(GameObject* spark) {
  if (spark) spark->transform().setPosition(kSparkPark);
}

// The steering helper needs this frame's tilt and the previous one, so tiltLastX is overwritten
// only after the call.
void HeroBase::TiltSteps() {
  tiltDir.x = steering::TiltStep(Input::acceleration(), tiltResponse, Time::deltaTime());
  const bool steady = Input::TiltFromStandIn() ? steering::Follow(tiltDir.x, tiltLastX, smoothedTilt)
                                                   : steering::Smooth(tiltDir.x, tiltLastX, smoothedTilt);
  if (steady) {
    // Stores the number of frames since the last steady one: with steady frames 1 and 5, frame 5
    // stores 4.
    Prefs::Set(keys::MovementCount, movementtime);
    movementtime = 0;
  }
  tiltLastX = tiltDir.x;
  movementtime += 1;
  // The shift accumulates: a smoothed tilt of 0.1 held for ten frames adds 1.0 to the target.
  HeroLookTarget.x += smoothedTilt;
}

// Uses WorldScript unchecked, so callers must have tested it first, as both Update methods do. The
// result tells the taxi whether to spin.
bool HeroBase::LateralMove() {
  Transform& tr = transform();
  Vector3 p = tr.position();
  const bool driven = WorldScript->HeroAccelerate;
  // The road limits are passed on only while the hero is driven; coasting gets none.
  p.x = driven ? steering::DrivenX(p.x, HeroLookTarget.x, LeftLimit, RightLimit) : steering::CoastX(p.x, HeroLookTarget.x);
  tr.setPosition(p);
  return driven;
}

void HeroBase::ComputeFacing() {
  const Vector3 p = transform().position();
  // Keeping the target 3 ahead in z means the direction never has zero length. With equal heights,
  // a target 3 to the right gives a direction of about (0.71, 0, 0.71).
  HeroLookTarget.z = p.z + 3.f;
  Direction = math::Normalized(HeroLookTarget - p);
  LookRotation = math::LookRotation(Direction, Vector3(0, 1, 0));
}

// While Sparking is set, the spark slides back at 2 units a second, about 0.2 in the 0.1 s before
// the flag clears. A later frame's call then parks it.
Routine HeroBase::CheckSpark() {
  if (Sparking) {
    if (Spark) {
      Transform& s = Spark->transform();
      s.setPositionZ(s.position().z - 2.f * Time::deltaTime());
    }
    co_await WaitForSeconds(0.1f);
    Sparking = false;
  } else {
    ParkSpark(Spark);
  }
}

void HeroBase::PlaceSpark(const Collision& collision) {
  // Without a contact point the spark stays where it is, though Sparking is still set.
  if (Spark && collision.contactCount > 0) Spark->transform().setPosition(collision.contacts[0].point);
  Sparking = true;
}

void HeroBase::Send(const char* message, const Value& arg) { SendMessage(WorldObject, message, arg); }

// The template body lives in this file, so only types whose Reflect is defined here can use it.
template <class T>
void HeroBase::ReflectShared(TypeBuilder<T>& b) {
  b.field("WorldObject", &HeroBase::WorldObject)
      .field("LeftLimit", &HeroBase::LeftLimit)
      .field("RightLimit", &HeroBase::RightLimit)
      .field("tiltResponse", &HeroBase::tiltResponse)
      .field("Spark", &HeroBase::Spark)
      .field("WorldScript", &HeroBase::WorldScript)
      .field("HUDScript", &HeroBase::HUDScript)
      .field("HeroLookTarget", &HeroBase::HeroLookTarget)
      .field("Direction", &HeroBase::Direction)
      .field("LookRotation", &HeroBase::LookRotation)
      .field("tiltDir", &HeroBase::tiltDir)
      .field("tiltLastX", &HeroBase::tiltLastX)
      .field("smoothedTilt", &HeroBase::smoothedTilt)
      .field("movementtime", &HeroBase::movementtime)
      .field("Sparking", &HeroBase::Sparking)
      .op("CheckSpark", &HeroBase::CheckSpark);
}

// ---------------------------------------------------------------------------------------------------------

void HeroController::Update() {
  Transform& tr = transform();
  const int scene = Scenes::activeIndex();
  // Done before the early returns, so these axes stay pinned even before the start, during a pause
  // and after game over.
  if (scene == scene::kAutoMode) {
    tr.setPositionY(0);
    tr.setPositionZ(-5);
  } else if (scene == scene::kTaxiMode) {
    tr.setPositionZ(-5);
  }
  if (!WorldScript || !WorldScript->isStarted) return;
  // Unlike the taxi, this vehicle stops entirely here, sideways motion and spark included, and it
  // also needs a HUD.
  if (!HUDScript || HUDScript->Paused || HUDScript->GameOver) return;
  TiltSteps();
  LateralMove();
  ComputeFacing();
  tr.setRotation(LookRotation);
  StartCoroutine(CheckSpark());
}

void HeroController::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other || IsIgnored(*other)) return;
  Log::Write(other->name);
  const int scene = Scenes::activeIndex();
  const bool car = other->CompareTag("Cars");
  if (car && scene == scene::kAutoMode) {
    Send("CarCrash", Value(other));
    // The hero is locked in place, while the other car may still slide in x and z without turning
    // or lifting.
    if (auto* body = GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::FreezeAll;
    if (auto* body = other->GetComponent<Rigidbody>())
      body->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
  }
  if (car && scene == scene::kPoliticianMode) {
    Log::Write(other->name);
    // Set before the message goes out, so its handler can already read which car was hit.
    if (WorldScript) WorldScript->CrashedCar = other;
    Send("EnvCrash");
  }
  if (car && scene == scene::kAmbulanceMode) Send("EnvCrash");
  if (IsConvoyTag(*other)) Send("ConvoyCrash", Value(other));
  if (other->CompareTag("PoliceChaseJeep")) {
    // The crash sound is silenced before the arrest is reported; a missing object or audio source
    // is skipped.
    if (AudioSource* crash = CrashSound ? CrashSound->GetComponent<AudioSource>() : nullptr) {
      crash->Stop();
      crash->volume = 0;
    }
    Send("Busted");
  }
  PlaceSpark(collision);
  if (other->name == "RoadBlock" || other->name == "Spike") {
    Log::Write(other->name);
    Send("EnvCrash");
    // Assigned rather than combined, so this replaces earlier constraints and leaves rotation
    // free.
    if (auto* body = GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::FreezePosition;
    if (auto* body = other->GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::FreezePosition;
  }
}

void HeroController::OnTriggerEnter(Collider& other) {
  GameObject& token = other.gameObject();
  if (!token.CompareTag("Life")) return;
  Send("LifeValue", Value(0.2f));
  Send("RemoveLife", Value(&token));
}

void HeroController::Reflect(TypeBuilder<HeroController>& b) {
  ReflectShared(b);
  b.field("CrashSound", &HeroController::CrashSound);
}

// ---------------------------------------------------------------------------------------------------------

void TaxiHeroController::Update() {
  if (!WorldScript || !WorldScript->isStarted) return;
  // Pause and game over freeze the tilt only: the taxi keeps closing in on its last look target.
  if (HUDScript && !HUDScript->Paused && !HUDScript->GameOver) TiltSteps();
  // The spin turns by the side the drift starts from, before this frame's step moves the taxi.
  const float sideX = transform().position().x;
  const bool driven = LateralMove();
  ComputeFacing();
  if (!driven) {
    // The angle grows by 0.5 a frame from the centre or left and shrinks from the right: 60 frames
    // on the left add 30.
    rotateincrement += sideX <= 0 ? 0.5f : -0.5f;
    // Turns a tenth of the way each frame, easing into the spin instead of snapping to it.
    transform().setRotation(math::Slerp(transform().rotation(), math::Euler(90, rotateincrement, 0), 0.1f));
  }
  StartCoroutine(CheckSpark());
}

void TaxiHeroController::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other) return;
  // Tested ahead of the name filter, so a jeep counts whatever its name.
  if (other->CompareTag("PoliceChaseJeep")) Send("Busted");
  if (IsIgnored(*other)) return;
  const int scene = Scenes::activeIndex();
  const bool car = other->CompareTag("Cars");
  if (car && scene == scene::kTaxiMode) Send("CarCrash", Value(other));
  if (car && scene == scene::kPoliticianMode) Send("EnvCrash");
  // In this mode a convoy vehicle raises EnvCrash here and ConvoyCrash just below.
  if (scene == scene::kAmbulanceMode && (car || IsConvoyTag(*other))) Send("EnvCrash");
  if (IsConvoyTag(*other)) Send("ConvoyCrash", Value(other));
  PlaceSpark(collision);
  if (other->name == "Collider Holder" || other->name == "RoadBlock" || other->name == "Spike") Send("EnvCrash");
}

void TaxiHeroController::OnTriggerEnter(Collider& other) {
  GameObject& token = other.gameObject();
  if (!token.CompareTag("Life")) return;
  // A token is worth 0.3 to the taxi, against 0.2 for HeroController.
  Send("LifeValue", Value(0.3f));
  Send("RemoveLife", Value(&token));
}

void TaxiHeroController::Reflect(TypeBuilder<TaxiHeroController>& b) {
  ReflectShared(b);
  b.field("rotateincrement", &TaxiHeroController::rotateincrement);
}
