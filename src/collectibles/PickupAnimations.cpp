/*
 * Animates what follows a pickup and spins items. TweenCollectible is driven by messages:
 * PlaceCopy sets the icon's start, then MoveCollectible slides and shrinks it until it is deleted.
 * The FlyTo classes work frame by frame instead, with Update stepping the object toward a target
 * once a flag is set, so the start position has to be set before that flag. The rotation classes
 * turn their object in proportion to elapsed time.
 */
#include "collectibles/PickupAnimations.h"

#include "game/SceneTable.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/Ui.h"

void TweenCollectible::PlaceCopy(Vector3 Point) {
  // A screen-space element's world position is its screen point.
  transform().setPosition(Point);
}

void TweenCollectible::MoveCollectible() {
  transform().setLocalScale({1, 1, 0.8f});
  // Without an EndMarker the end is the icon's own position, so it shrinks on the spot.
  const Vector3 end = EndMarker ? EndMarker->transform().position() : transform().position();
  // The shrink destroys the icon 1.2 s in, before the move ends: the move has no completion to run.
  Tween::MoveTo(&gameObject(), end, 1.5f);
  // The completion is given as a name, which has to match the one registered in Reflect.
  Tween::ScaleTo(&gameObject(), Vector3(0), 0.5f).delay(0.7f).onComplete("DeleteClone");
}

void TweenCollectible::DeleteClone() { Destroy(&gameObject()); }

void TweenCollectible::Reflect(TypeBuilder<TweenCollectible>& b) {
  b.field("EndMarker", &TweenCollectible::EndMarker)
      .op("PlaceCopy", &TweenCollectible::PlaceCopy)
      .op("MoveCollectible", &TweenCollectible::MoveCollectible)
      .op("DeleteClone", &TweenCollectible::DeleteClone);
}

// ---------------------------------------------------------------------------------------------------------

void FlyTo::Start() {
  if (!scene::IsGameScene(Scenes::activeIndex())) return;
  Camera* cam = Camera::main();
  if (!cam || !MeterRect) return;
  const Vector3 screen = cam->ViewportToScreenPoint({vp.x, vp.y, 0});
  // The viewport point vp becomes a screen point and then a world point on the plane of MeterRect.
  // This is done once, so result does not follow later changes to the camera or layout.
  resultFound = RectTransformUtility::ScreenPointToWorldPointInRectangle(MeterRect.get(), Vector2(screen), CameraUI.get(), result);
}

void FlyTo::Update() {
  const int scene = Scenes::activeIndex();
  // In the politician scene the target is taken over only once CollectibleType has recorded a tag;
  // until then MeterPos keeps its earlier value.
  if (scene == scene::kAutoMode || scene == scene::kTaxiMode || scene == scene::kAmbulanceMode ||
      (scene == scene::kPoliticianMode && (Collectible == "Coins" || Collectible == "Vote")))
    MeterPos = result;
  if (!StartFly) return;
  Transform& tr = transform();
  const Vector3 p = ApproachStep(tr.position(), MeterPos, Speed, Time::deltaTime());
  tr.setPosition(p);
  dist = math::Distance(p, MeterPos);
  // Coming within 2 units counts as arrival. The object is destroyed, so it serves a single
  // flight.
  if (dist < 2.f) Destroy(&gameObject());
}

void FlyTo::Set() {
  if (CoinFly) CoinFly->SetActive(true);
  if (Hero) transform().setPosition(Hero->transform().position());
}

void FlyTo::CollectibleType(GameObject* item) {
  if (!item) return;
  // An item with neither tag leaves the previous Collectible in place.
  if (item->CompareTag("Coins")) Collectible = "Coins";
  else if (item->CompareTag("Vote")) Collectible = "Vote";
}

void FlyTo::Reflect(TypeBuilder<FlyTo>& b) {
  b.field("MeterRect", &FlyTo::MeterRect)
      .field("CameraUI", &FlyTo::CameraUI)
      .field("vp", &FlyTo::vp)
      .field("Hero", &FlyTo::Hero)
      .field("CoinFly", &FlyTo::CoinFly)
      .field("Speed", &FlyTo::Speed)
      .field("MeterPos", &FlyTo::MeterPos)
      .field("result", &FlyTo::result)
      .field("StartFly", &FlyTo::StartFly)
      .field("Collectible", &FlyTo::Collectible)
      .field("dist", &FlyTo::dist)
      .field("resultFound", &FlyTo::resultFound)
      .op("Set", &FlyTo::Set)
      .op("CollectibleType", &FlyTo::CollectibleType);
}

// ---------------------------------------------------------------------------------------------------------

void FlyToVoteMeter::Update() {
  // Worked out every frame, so the target keeps its place on screen when the camera moves. The
  // third number is the depth in front of the camera.
  if (Camera* cam = Camera::main()) MeterPos = cam->ViewportToWorldPoint({0.95617f, 0.7566519f, 9.115711f});
  if (!StartFly) return;
  Transform& tr = transform();
  const Vector3 p = ApproachStep(tr.position(), MeterPos, Speed, Time::deltaTime());
  tr.setPosition(p);
  const Vector3 d = p - MeterPos;
  // The squared distance is compared, so 1e-10 means within 0.00001 units. CoinFly is hidden
  // rather than destroyed, and Set can show it again for another flight.
  if (glm::dot(d, d) < 1e-10f && CoinFly) CoinFly->SetActive(false);
}

void FlyToVoteMeter::Set() {
  if (CoinFly) CoinFly->SetActive(true);
  if (Hero) transform().setPosition(Hero->transform().position());
}

void FlyToVoteMeter::Reflect(TypeBuilder<FlyToVoteMeter>& b) {
  b.field("Hero", &FlyToVoteMeter::Hero)
      .field("CoinFly", &FlyToVoteMeter::CoinFly)
      .field("Speed", &FlyToVoteMeter::Speed)
      .field("MeterPos", &FlyToVoteMeter::MeterPos)
      .field("StartFly", &FlyToVoteMeter::StartFly)
      .op("Set", &FlyToVoteMeter::Set);
}

// ---------------------------------------------------------------------------------------------------------

void FlyToMeter::Update() {
  Transform& tr = transform();
  // Until flystart is set the object is put back at this parking spot every frame, which also
  // overrides a position given through Move.
  if (!flystart) tr.setPosition({25.f, 0.3f, -0.2f});
  else tr.setPosition(ApproachStep(tr.position(), vecpos, 1.5f, Time::deltaTime()));
}

// Picks the target that Update flies to, so it belongs before flystart is set. The x is fixed,
// while height and depth vary from flight to flight.
void FlyToMeter::Calculate() { vecpos = {-2.9f, Random::Cosmetic().Range(2.5f, 4.2f), Random::Cosmetic().Range(-1.4f, 0.1f)}; }

void FlyToMeter::Move(Vector3 p) { transform().setPosition(p); }

void FlyToMeter::Reflect(TypeBuilder<FlyToMeter>& b) {
  b.field("flystart", &FlyToMeter::flystart)
      .field("vecpos", &FlyToMeter::vecpos)
      .op("Move", &FlyToMeter::Move)
      .op("Calculate", &FlyToMeter::Calculate);
}

// ---------------------------------------------------------------------------------------------------------

void CoinRotation::Update() {
  // A turn about the coin's own up axis.
  const float degrees = speed * Time::deltaTime();
  // The quaternion is rebuilt only when the angle changes. At a speed of 90 and steady frames of
  // 0.02 s the angle stays 1.8 degrees, and the stored turn is reused.
  if (!(degrees == turnDegrees_)) {
    turnDegrees_ = degrees;
    turn_ = math::AngleAxis(degrees, {0, 1, 0});
  }
  transform().Rotate(turn_);
}
void CoinRotation::Reflect(TypeBuilder<CoinRotation>& b) { b.field("speed", &CoinRotation::speed); }

// Scaling by the frame time keeps the turning rate the same at different frame rates.
void LifeRotation::Update() { transform().Rotate({0, 1, 0}, speed * Time::deltaTime(), true); }
void LifeRotation::Reflect(TypeBuilder<LifeRotation>& b) { b.field("speed", &LifeRotation::speed); }
