/*
 * Runs the collectibles by passing items between two lists, CoinPool for parked ones and
 * CoinsOnRoad for moving ones. Start fills the pool and looks up the helpers. When its checks
 * pass, Update calls MoveCoin, which releases at most one item, moves the rest and recycles those
 * left behind, and then PickupTest, which compares what is on the road with Hero. A pickup steps a
 * counter, plays a sound and starts an icon or a flight. CoinAndVoteGenerator only looks up its
 * references and fills a pool.
 */
#include "collectibles/CoinGenerator.h"

#include "bars/GUIBar.h"
#include "collectibles/Counters.h"
#include "collectibles/PickupAnimations.h"
#include "hud/HUD.h"
#include "game/SceneTable.h"
#include "platform/Audio.h"
#include "platform/Messages.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "run/Tutorial.h"
#include "run/World.h"

namespace {
// Drawn lanes lie within 2.1 of the centre, so an x of 15 or more is far outside the pickup
// distance.
float ParkedX() { return 15.f + float(Random::Range(0, 14)); }
}  // namespace

void GeneratorBase::Start() {
  TargetScript = TargetObject ? TargetObject->GetComponent<World>() : nullptr;
  const int scene = Scenes::activeIndex();
  Level8Enabled = scene == scene::kAmbulanceMode;
  if (scene == scene::kTaxiMode || scene == scene::kPoliticianMode) coinxmindist = 0.67f;
  FlyScript = FlyObject ? FlyObject->GetComponent<FlyTo>() : nullptr;
  if (GameObject* cam = MainCamera()) {
    HUDScript = cam->GetComponent<HUD>();
    GBS = cam->GetComponent<CoinGUI>();
    GBS1 = cam->GetComponent<VoteGUI>();
  }
  CoinPickUpSound = FindObject("CoinPickUpSound");
  CoinPool = goldcoin;
  CoinsOnRoad.clear();
  // Room for every item on either list, so that moving them between the lists never allocates.
  CoinPool.reserve(goldcoin.size());
  CoinsOnRoad.reserve(goldcoin.size());
}

void GeneratorBase::Update() {
  World* world = TargetScript;
  HUD* hud = HUDScript;
  if (!world || !hud) return;
  if (votes()) {
    if (Level8Enabled && !hud->Paused) {
      // These steps are per frame, not per second. In this scene GBS1 takes its meter down by 1
      // and GBS raises its own by 1. They come before the RoadHalted check, so a halted road does
      // not stop them.
      if (GBS1) GBS1->Incriment();
      if (GBS) GBS->Incriment();
    }
  } else {
    if (!world->isStarted) return;
    if (hud->GameOver || hud->Busted) return;
    if (Level8Enabled && !hud->Paused && !hud->Level4Up) {
      if (GBS1) GBS1->Incriment();
      if (GBS) GBS->Incriment();
    }
  }
  if (hud->RoadHalted()) return;
  CoinStateTime -= Time::deltaTime();
  MoveCoin();
  PickupTest();
}

void GeneratorBase::ReleaseCoin(float x, int count) {
  if (count <= 0 || CoinPool.empty()) return;
  const int i = Random::Range(0, int(CoinPool.size()) - 1);
  GameObject* item = CoinPool[i];
  CoinPool.erase(CoinPool.begin() + i);
  // An empty reference has already left the pool at this point. This frame then releases nothing,
  // which leaves a gap in the column.
  if (!item) return;
  item->transform().setPosition({x, 0.3f, coindistance + 35.f});
  if (auto* body = item->GetComponent<Rigidbody>()) {
    // Recycling made the body kinematic. That is undone here, and old velocity is cleared so that
    // it cannot carry the item out of its column.
    body->isKinematic = false;
    body->setVelocity(Vector3(0));
  }
  CoinsOnRoad.push_back(item);
}

float GeneratorBase::NextLane() const {
  const int scene = Scenes::activeIndex();
  if (!votes()) return scene == scene::kPoliticianMode ? CoinRandomX : Random::Range(-2.1f, 2.1f);
  if (scene != scene::kPoliticianMode) return Random::Range(-2.f, 2.f);
  // Never on the centre line: a side first, then a spot on it.
  return Random::Range(0, 1) == 0 ? Random::Range(0.5f, 2.f) : Random::Range(-2.f, -0.5f);
}

void GeneratorBase::MoveCoin() {
  World* world = TargetScript;
  if (!world) return;
  const float dt = Time::deltaTime();
  // The count only gates the release; one item leaves the pool per call. After a roll of 3 the
  // next three frames place items at z 39, 43 and 47, because coindistance restarts at 0 and grows
  // by 4 at the end of every call.
  ReleaseCoin(CoinRandomX, coincount);
  coincount -= 1;
  const float dz = -6.f * world->speed * dt;
  for (size_t i = 0; i < CoinsOnRoad.size();) {
    GameObject* item = CoinsOnRoad[i];
    if (!item) {
      CoinsOnRoad.erase(CoinsOnRoad.begin() + i);
      // The index stays put after an erase, since the next item has slid into this slot.
      continue;
    }
    Transform& tr = item->transform();
    Vector3 p = tr.position();
    p.z += dz;
    if (p.z < -12.f) {
      p.x = ParkedX();
      tr.setPosition(p);
      if (auto* body = item->GetComponent<Rigidbody>()) body->isKinematic = true;
      CoinPool.push_back(item);
      CoinsOnRoad.erase(CoinsOnRoad.begin() + i);
      continue;
    }
    tr.setPosition(p);
    ++i;
  }
  if (CoinStateTime < 0) {
    // In the politician scene the coin generator keeps CoinRandomX as it stands, so its columns
    // share one lane.
    if (votes() || Scenes::activeIndex() != scene::kPoliticianMode) CoinRandomX = NextLane();
    // The flag lasts until the next MoveCoin call, which finds the timer refilled and clears it.
    world->CoinReleased = true;
    world->CoinXPosition = CoinRandomX;
    CoinStateTime = Random::Range(6.f, 8.f);
    if (coincount <= 0) {
      // A roll of 0 or -1 gives a round without items, and the HUD is told that number as well.
      coincount = Level8Enabled ? Random::Range(2, 8) : Random::Range(-1, 6);
      coindistance = 0;
      if (HUDScript) HUDScript->CoinDetails(coincount);
    }
  } else {
    world->CoinReleased = false;
    // Update has already taken one frame time off the timer and this takes a second, so a draw of
    // 6 to 8 runs out in about 3 to 4 seconds.
    CoinStateTime -= dt;
  }
  coindistance += 4;
}

void GeneratorBase::PickupTest() {
  if (!Hero) return;
  const Vector3 hero = Hero->transform().position();
  const int scene = Scenes::activeIndex();
  for (size_t i = 0; i < CoinsOnRoad.size(); ++i) {
    GameObject* item = CoinsOnRoad[i];
    if (!item) continue;
    const Vector3 p = item->transform().position();
    // Both limits must hold. With coinxmindist at 0.67, an item 0.8 to the side and 0.5 ahead at
    // the same height is only 0.94 away, yet it is not picked up.
    if (math::Distance(hero, p) > 1.5f || std::fabs(hero.x - p.x) > coinxmindist) continue;
    // In this scene an item tagged Coins steps VoteGUI, by 3, and one tagged Vote steps CoinGUI,
    // by 1.
    if (scene == scene::kPoliticianMode && item->CompareTag("Coins")) {
      RemoveCoins(item);
      if (GBS1) GBS1->Incriment();
    } else if (scene == scene::kPoliticianMode && item->CompareTag("Vote")) {
      RemoveVotes(item);
      if (GBS) GBS->Incriment();
    } else if (scene == scene::kAutoMode || scene == scene::kTaxiMode) {
      RemoveCoins(item);
      if (GBS) GBS->Incriment();
    } else if (scene == scene::kAmbulanceMode && item->CompareTag("Fuel")) {
      RemoveCoins(item);
      if (GBS1) GBS1->AddFuel();
    }
  }
}

void GeneratorBase::RemoveCoins(GameObject* item) {
  if (!item) return;
  if (Scenes::activeIndex() == scene::kPoliticianMode && TutorialScript) TutorialScript->ShowHint(9);
  // The coin generator shows coins as an icon and votes as a flight; the vote generator does the
  // reverse, as RemoveVotes mirrors this choice.
  if (votes()) CollectWithFlight(item);
  else CollectWithIcon(item);
}

void GeneratorBase::RemoveVotes(GameObject* item) {
  if (!item) return;
  if (votes()) CollectWithIcon(item);
  else CollectWithFlight(item);
}

void GeneratorBase::CollectWithIcon(GameObject* item) {
  if (Collectible && PanelParent) {
    GameObject* icon = Scenes::Instantiate(Collectible, &PanelParent->transform());
    Camera* cam = Camera::main();
    auto* panel = PanelParent->GetComponent<RectTransform>();
    Vector3 point;
    if (icon && cam && panel && target) {
      const Vector3 screen = cam->WorldToScreenPoint(target->transform().position());
      if (RectTransformUtility::ScreenPointToWorldPointInRectangle(panel, Vector2(screen), nullptr, point)) {
        // PlaceCopy has to come first, because MoveCollectible starts its tween from where the
        // icon stands. The sound and MoveAside below do not depend on the icon, so a pickup
        // completes without one.
        SendMessage(icon, "PlaceCopy", Value(point));
        SendMessage(icon, "MoveCollectible");
      }
    }
  }
  PlayPickupSound();
  MoveAside(item);
}

void GeneratorBase::CollectWithFlight(GameObject* item) {
  // The flying object goes once its first flight ends; later pickups still count, sound and move aside.
  if (FlyTo* fly = FlyScript) {
    // Set puts the flyer at the hero before StartFly lets its Update move it.
    fly->Set();
    fly->CollectibleType(item);
    fly->StartFly = true;
  }
  PlayPickupSound();
  MoveAside(item);
}

void GeneratorBase::PlayPickupSound() {
  if (AudioSource* src = CoinPickUpSound ? CoinPickUpSound->GetComponent<AudioSource>() : nullptr) src->Play();
}

// Only x changes. The item stays in CoinsOnRoad and moves with the road until MoveCoin recycles it
// past z -12, so PickupTest can collect it without upsetting its own loop.
void GeneratorBase::MoveAside(GameObject* item) { item->transform().setPositionX(ParkedX()); }

template <class T>
void GeneratorBase::ReflectShared(TypeBuilder<T>& b) {
  // The template body is defined here, so the Reflect functions that use it have to stay in the
  // same source file.
  b.field("TargetObject", &GeneratorBase::TargetObject)
      .field("Hero", &GeneratorBase::Hero)
      .field("goldcoin", &GeneratorBase::goldcoin)
      .field("coinxmindist", &GeneratorBase::coinxmindist)
      .field("CoinRandomX", &GeneratorBase::CoinRandomX)
      .field("Collectible", &GeneratorBase::Collectible)
      .field("PanelParent", &GeneratorBase::PanelParent)
      .field("target", &GeneratorBase::target)
      .field("FlyObject", &GeneratorBase::FlyObject)
      .field("TutorialScript", &GeneratorBase::TutorialScript)
      .field("CoinPool", &GeneratorBase::CoinPool)
      .field("CoinsOnRoad", &GeneratorBase::CoinsOnRoad)
      .field("CoinStateTime", &GeneratorBase::CoinStateTime)
      .field("coincount", &GeneratorBase::coincount)
      .field("coindistance", &GeneratorBase::coindistance)
      .field("Level8Enabled", &GeneratorBase::Level8Enabled)
      .field("TargetScript", &GeneratorBase::TargetScript)
      .field("HUDScript", &GeneratorBase::HUDScript)
      .field("GBS", &GeneratorBase::GBS)
      .field("GBS1", &GeneratorBase::GBS1)
      .field("FlyScript", &GeneratorBase::FlyScript)
      .field("CoinPickUpSound", &GeneratorBase::CoinPickUpSound)
      .op("MoveCoin", &GeneratorBase::MoveCoin)
      .op("RemoveCoins", &GeneratorBase::RemoveCoins)
      .op("RemoveVotes", &GeneratorBase::RemoveVotes);
}

void CoinGenerator::Reflect(TypeBuilder<CoinGenerator>& b) { ReflectShared(b); }

void VoteGenerator::Start() {
  GeneratorBase::Start();
  // The coin generator is looked up on the icon template; a template is no scene object and carries none,
  // so the reference stays empty (nothing uses it).
  CollectibleScript = nullptr;
}

void VoteGenerator::Reflect(TypeBuilder<VoteGenerator>& b) {
  ReflectShared(b);
  b.field("CollectibleScript", &VoteGenerator::CollectibleScript);
}

// ---------------------------------------------------------------------------------------------------------

void CoinAndVoteGenerator::Start() {
  TargetScript = TargetObject ? TargetObject->GetComponent<World>() : nullptr;
  if (GameObject* cam = MainCamera()) {
    HUDScript = cam->GetComponent<HUD>();
    GUIBarScript = cam->GetComponent<GUIBar>();
  }
  CoinPickUpSound = FindObject("CoinPickUpSound");
  // This is a copy, so taking entries from CoinPool leaves GoldCoin whole.
  CoinPool = GoldCoin;
  Vote.clear();
}

void CoinAndVoteGenerator::Reflect(TypeBuilder<CoinAndVoteGenerator>& b) {
  b.field("TargetObject", &CoinAndVoteGenerator::TargetObject)
      .field("GoldCoin", &CoinAndVoteGenerator::GoldCoin)
      .field("Vote", &CoinAndVoteGenerator::Vote)
      .field("CoinPool", &CoinAndVoteGenerator::CoinPool)
      .field("TargetScript", &CoinAndVoteGenerator::TargetScript)
      .field("HUDScript", &CoinAndVoteGenerator::HUDScript)
      .field("GUIBarScript", &CoinAndVoteGenerator::GUIBarScript)
      .field("CoinPickUpSound", &CoinAndVoteGenerator::CoinPickUpSound);
}
