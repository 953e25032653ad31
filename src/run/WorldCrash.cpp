/*
 * Settles what a collision does to the run: some crashes only push a vehicle away and set off a
 * police chase, others halt the road and may bring up a HUD screen. PoliceChase acts on the flags
 * that CarCrash and StartPoliceChase set, moving the police object one step per call until it
 * drops back. The shared gap mindistancefromplayer decides that contest. Life tokens travel
 * between LifePool and LifesOnRoad meanwhile. ContinueGameAfterRewardedVideo undoes a halt, so a
 * new flag set by a crash has to be considered there too.
 */
#include "run/World.h"

#include "collectibles/Counters.h"
#include "game/SceneTable.h"
#include "hud/HUD.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "run/WorldParts.h"
#include "vehicle/CameraFeedback.h"

using namespace world;

// ---- crashes and the end of a run ----

void World::Push(GameObject* vehicle, float strength) {
  if (!vehicle || !Hero) return;
  // The unit vector points from the hero to the vehicle, so a positive strength drives it away and
  // distance does not weaken the push.
  const Vector3 d = math::Normalized(vehicle->transform().position() - Hero->transform().position());
  if (Rigidbody* rb = Body(vehicle)) rb->AddForce(d * strength);
}

void World::ShowMeters(bool show) {
  const CoinGUI* coins = MeterScript.get();
  const VoteGUI* votes = MeterScript1.get();
  for (GameObject* bar : {coins ? coins->mana_bar.get() : nullptr, votes ? votes->mana_bar.get() : nullptr}) {
    if (!bar) continue;
    for (int i = 0; i < 2; ++i)
      if (Transform* c = bar->transform().GetChild(i)) c->gameObject().SetActive(show);
  }
}

void World::SetMeter2Value(float value) {
  const VoteGUI* votes = MeterScript1.get();
  GameObject* bar = votes ? votes->mana_bar.get() : nullptr;
  if (Slider* s = bar ? bar->GetComponent<Slider>() : nullptr) s->setValue(value);
}

void World::CarCrash(GameObject* car) {
  // Repeated contacts during one chase add one to CrashCount; the flag is cleared when PoliceChase
  // ends the chase or the run is continued with a chase on.
  if (!CarCrashCounted) {
    CarCrashCounted = true;
    CrashCount += 1;
  }
  Haptics::Rumble(1.f, 350);
  if (AudioSource* crash = Sound(TaxiCrashSound)) {
    crash->volume = 3;
    crash->Play();
  }
  RaiseConvoyIndicator(10);
  ConvoyReady = false;
  if (AudioSource* siren = ChildSound(PoliceChaseObject, "SirenSound")) {
    siren->volume = 0.05f;
    siren->Play();
  }
  if (Shake* shake = ShakeScript.get()) shake->ShakeN();
  ConvoyCrashed = false;
  Push(car, 100);
  if (Rigidbody* rb = Body(car)) rb->drag = 1;
  PoliceChaseStarted = true;
  // ChangeState also draws new timers for the chase, whereas StartPoliceChase sets the state alone
  // and lets the running timers go on.
  ChangeState(STATE_CHASE);
  PoliceChaseFinished = false;
}

void World::ConvoyCrash(GameObject* vehicle) {
  CollidedVehicle = vehicle;
  Play(Sound(TaxiCrashSound));
  if (Shake* shake = ShakeScript.get()) shake->ShakeN();
  ConvoyCrashed = true;
  if (vehicle) {
    const float x0 = vehicle->transform().position().x;
    Push(vehicle, 200);
    Vector3 p = vehicle->transform().position();
    p.x += x0 >= 0 ? -1.f : 1.f;
    p.z -= 1;
    vehicle->transform().setPosition(p);
  }
  StartPoliceChase();
}

void World::ClearObstacles() {
  ParkAll(ItemsOnRoad, [this](GameObject* item) { ParkObstacle(item); });
}

// Ends the run in two stages: the halt and the game over screen come first, the silence and the
// emptied road half a second later. The flag turns repeated calls into no-ops until
// ContinueGameAfterRewardedVideo clears it.
Routine World::EnvCrash() {
  if (isCrashedWithObstacle) co_return;
  isCrashedWithObstacle = true;
  Haptics::Rumble(1.f, 350);
  ShowMeters(false);
  Log::Write("Crashed 2" + gameObject().name);
  if (sceneIndex_ == scene::kAutoMode) SetAnimators(Hero, false);
  if (VehicleSmoke) VehicleSmoke->SetActive(false);
  Log::Write("Items on road length" + std::to_string(ItemsOnRoad.size()));
  if (AudioSource* crash = Sound(TaxiCrashSound)) {
    crash->volume = 3;
    crash->Play();
  }
  Stop(ChildSound(PoliceChaseObject, "SirenSound"));
  if (Shake* shake = ShakeScript.get()) shake->ShakeN();
  HeroAccelerating = false;
  // The passes that move cars, obstacles, convoy and life tokens multiply by speed, so zero makes
  // them stand still.
  speed = 0;
  if (Hero) {
    Vector3 p = Hero->transform().localPosition();
    p.z = -5;
    Hero->transform().setLocalPosition(p);
    Stop(Sound(Hero));
  }
  if (!GameLevelWin && HUDScript) StartCoroutine(HUDScript->SetGameOver());
  // Without the wait, the Stop calls below would cut the crash sound off as soon as it began.
  co_await WaitForSeconds(0.5f);
  StopAllAudio();
  Stop(Sound(TaxiCrashSound));
  ClearObstacles();
}

void World::Busted() {
  Haptics::Rumble(0.8f, 500);
  Stop(ChildSound(PoliceChaseObject, "SirenSound"));
  ShowMeters(false);
  if (Shake* shake = ShakeScript.get()) shake->ShakeN();
  if (HUDScript) StartCoroutine(HUDScript->SetBustedGameOver());
  HeroAccelerating = false;
  speed = 0;
  StopAllAudio();
}

void World::PoliticianCrash() {
  Play(Sound(TaxiCrashSound));
  Stop(ChildSound(PoliceChaseObject, "SirenSound"));
  if (Shake* shake = ShakeScript.get()) shake->ShakeN();
  HeroAccelerating = false;
  speed = 0;
  StopAllAudio();
  Stop(Sound(TaxiCrashSound));
}

void World::VehicleCrash(GameObject* vehicle) {
  Log::Write("Crashed 3");
  Play(Sound(TaxiCrashSound));
  if (Shake* shake = ShakeScript.get()) shake->ShakeN();
  Push(vehicle, 100);
  if (Rigidbody* rb = Body(vehicle)) rb->drag = 1;
  StopAllAudio();
}

void World::MoveCollidedVehicle(GameObject* vehicle) {
  // The factor 6 matches ObstaclePass, so the struck vehicle falls back like a thing fixed to the
  // road: at speed 1 and a 0.02 s frame it moves -0.12, against -0.04 for traffic in CarPass.
  if (vehicle) MoveZ(vehicle, -6 * speed * Time::deltaTime());
}

void World::StopAllAudio() {
  for (const auto& s : allAudioSources)
    if (s) s->Stop();
}

void World::InterstitialAdStatus(bool ready) { isInterstitialAdReady = ready; }
void World::RewardedAdStatus(bool ready) { isRewardedAdReady = ready; }

// Takes back what the crash handlers did, except that speed keeps its value and only
// HeroAccelerating is switched on again. Politician mode returns early, so the chase reset further
// down does not run for it.
void World::ContinueGameAfterRewardedVideo() {
  if (HUDScript && HUDScript->Busted) HUDScript->Busted = false;
  HeroAccelerating = true;
  isCrashedWithObstacle = false;
  ShowMeters(true);
  if (sceneIndex_ == scene::kAmbulanceMode) SetMeter2Value(1000);
  else if (sceneIndex_ == scene::kPoliticianMode) SetMeter2Value(0);
  Play(Sound(Hero));
  if (sceneIndex_ == scene::kAutoMode && Hero) {
    Hero->transform().setEulerAngles({0, 0, 0});
    SetAnimators(Hero, true);
  }
  if (VehicleSmoke) VehicleSmoke->SetActive(true);
  Log::Write("Items on road length" + std::to_string(ItemsOnRoad.size()));

  if (sceneIndex_ == scene::kPoliticianMode) {
    if (GameObject* car = CrashedCar.get()) {
      Log::Write(car->name);
      SetZ(car, kClearedZ);
      ParkCar(car, &VehiclePool, VehiclesOnRoad);
      CrashedCar = nullptr;
    }
    ClearObstacles();
    return;
  }
  // Ends the chase with the same flag values PoliceChase uses, but parks the remaining tokens at
  // once instead of letting them roll off.
  if (PoliceChaseStarted) {
    PoliceReleased = false;
    if (PoliceChaseObject) {
      SetZ(PoliceChaseObject, -10);
      PoliceChaseObject->transform().setPositionX(15.f + float(Random::Range(1, 9)));
    }
    Stop(ChildSound(PoliceChaseObject, "SirenSound"));
    CarCrashCounted = false;
    PoliceChaseStarted = false;
    PoliceChaseFinished = true;
    state = STATE_CARS;
    mindistancefromplayer = 4;
    ParkAll(LifesOnRoad, [this](GameObject* token) { ParkLife(token); });
    lifestartedonroad = false;
  }
  ClearObstacles();
  if (sceneIndex_ == scene::kAmbulanceMode) {
    Log::Write("Vehicles On Road" + std::to_string(VehiclesOnRoad.size()));
    ParkAll(VehiclesOnRoad, [this](GameObject* car) {
      ParkCar(car, &VehiclePool, VehiclesOnRoad);
      car->transform().setPositionX(15);
    });
  }
}

// ---- police chase and life tokens ----

void World::StartPoliceChase() {
  PoliceChaseStarted = true;
  PoliceChaseFinished = false;
  state = STATE_CHASE;
}

void World::PoliceChaseAudioStart() {
  if (AudioSource* siren = ChildSound(PoliceChaseObject, "SirenSound")) {
    siren->volume = 1;
    siren->Play();
  }
}

void World::PoliceChaseRelease() {
  if (!PoliceChaseObject) return;
  // The start at z -9 lies just in front of the -9.9 line that PoliceChase tests, so the chase is
  // not over before it has begun.
  PoliceChaseObject->transform().setPosition({1.5f, 0, -9});
  MakeLive(PoliceChaseObject, false);
}

// The first call of a chase only places the police object and starts the siren; later calls ease
// it towards a point mindistancefromplayer behind the hero. With the hero at z -5 and a gap of 4
// that point is -9; once the gap exceeds 4.9 it lies behind -9.9 and the chase can end.
void World::PoliceChase() {
  if (!PoliceChaseStarted) return;
  AudioSource* siren = ChildSound(PoliceChaseObject, "SirenSound");
  if (!PoliceReleased) {
    PoliceReleased = true;
    PoliceChaseRelease();
    Play(siren);
    return;
  }
  if (siren) siren->volume = 0.6f;
  if (!PoliceChaseObject || !Hero) return;
  const float dt = Time::deltaTime();
  const Vector3 hero = Hero->transform().position();
  Vector3 p = PoliceChaseObject->transform().position();
  p.z = math::Lerp(p.z, hero.z - mindistancefromplayer, dt);
  p.x = math::Lerp(p.x, hero.x, 0.1f);
  PoliceChaseObject->transform().setPosition(p);
  // The gap closes by 0.1 per second, so the police come nearer by themselves: 4 becomes 3 after
  // ten seconds.
  mindistancefromplayer += dt / -10.f;
  if (p.z > -9.9f) policechasingplayer = true;
  if (p.z < -9.9f && policechasingplayer) {
    PoliceReleased = false;
    PoliceChaseObject->transform().setPositionX(15.f + float(Random::Range(1, 9)));
    Stop(siren);
    CarCrashCounted = false;
    PoliceChaseStarted = false;
    PoliceChaseFinished = true;
    state = STATE_CARS;
    mindistancefromplayer = 4;
    if (!LifesOnRoad.empty()) {
      // Things still on the road are left to the MoveRemaining methods; the flag stays set until a
      // call finds the list empty.
      lifestartedonroad = true;
      MoveRemainingLife();
    }
    if (!ItemsOnRoad.empty()) {
      obstaclestartedonroad = true;
      MoveRemainingObstacle();
    }
    ChangeState(STATE_CARS);
  }
}

// A positive value widens the gap and pushes the police back: raising 4 by 1 moves their target
// from -9 to -10 when the hero is at z -5.
void World::LifeValue(float value) { mindistancefromplayer += value; }

void World::ParkLife(GameObject* token) {
  AddOnce(LifePool, token);
  if (Rigidbody* rb = Body(token)) rb->isKinematic = true;
  Erase(LifesOnRoad, token);
  token->transform().setPositionX(15.f + float(Random::Range(0, 14)));
}

void World::LifePass() {
  MoveAndPark(LifesOnRoad, -6 * speed * Time::deltaTime(), [this](GameObject* token) {
    if (Z(token) >= kBehindZ) return false;
    ParkLife(token);
    return true;
  });
}

void World::MoveLife() {
  if (LifeStateTime > 0 && lifeCurrentTime > LifeDelay && PoliceReleased) {
    lifeCurrentTime = 0;
    ReleaseLife(LifeRandomX);
  }
  LifePass();
  if (LifesOnRoad.empty() && LifeStateTime < 0) {
    // A wave keeps one x, two units across from the coins: coins at 1.5 give -0.5, coins at -1
    // give 1. The clamp matters for coins far out, where 5 gives 2 instead of 3.
    LifeRandomX = math::Clamp(CoinXPosition >= 0 ? CoinXPosition - 2 : CoinXPosition + 2, -2.f, 2.f);
    lifeCurrentTime = MaxLifeDelay;
    LifeStateTime = Random::Range(MinLifeTime, MaxLifeTime);
  }
}

void World::ReleaseLife(float x) {
  GameObject* token = TakeRandom(LifePool);
  if (!token) return;
  token->transform().setPosition({x, 0.56f, 35 + Random::Range(2.f, 5.f)});
  MakeLive(token, false);
  LifesOnRoad.emplace_back(token);
}

void World::MoveRemainingLife() {
  if (LifesOnRoad.empty()) lifestartedonroad = false;
  else LifePass();
}

void World::RemoveLife(GameObject* token) {
  LifeHaloEnabled = true;
  Haptics::Rumble(0.35f, 120);
  if (CoinEffect) CoinEffect->SetActive(true);
  StartCoroutine(EnableParticles());
  Play(Sound(CoinPickUpSound));
  // The halo, sound and rumble above happen even without a token; only the parking needs one.
  if (!token) return;
  AddOnce(LifePool, token);
  if (Rigidbody* rb = Body(token)) {
    rb->setVelocity(Vector3(0));
    rb->drag = 3;
  }
  Erase(LifesOnRoad, token);
  token->transform().setPositionX(15.f + float(Random::Range(0, 14)));
}

Routine World::EnableParticles() {
  co_await WaitForSeconds(0.5f);
  LifeHaloEnabled = false;
  if (CoinEffect) {
    CoinEffect->SetActive(false);
    CoinEffect->transform().setPositionX(18.f + float(Random::Cosmetic().Range(3, 5)));
  }
}
