#include "run/World.h"

#include <algorithm>

#include "hud/HUD.h"
#include "game/SceneTable.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/Ui.h"

namespace {

Rigidbody* Body(GameObject* g) { return g ? g->GetComponent<Rigidbody>() : nullptr; }
AudioSource* Sound(GameObject* g) { return g ? g->GetComponent<AudioSource>() : nullptr; }
AudioSource* ChildSound(GameObject* g, std::string_view child) {
  if (!g) return nullptr;
  Transform* t = g->transform().Find(child);
  return t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
}
void Play(AudioSource* s) { if (s) s->Play(); }
void Stop(AudioSource* s) { if (s) s->Stop(); }

/// Puts a pooled object back on the road as a live body at rest.
void MakeLive(GameObject* g, bool gravity) {
  if (Rigidbody* rb = Body(g)) {
    rb->isKinematic = false;
    if (gravity) rb->useGravity = true;
    rb->setVelocity(Vector3(0));
  }
}
/// Takes an object out of the simulation where it stands.
void Freeze(GameObject* g) {
  if (Rigidbody* rb = Body(g)) {
    rb->setVelocity(Vector3(0));
    rb->isKinematic = true;
  }
}
void SetZ(GameObject* g, float z) { g->transform().setPositionZ(z); }
void MoveZ(GameObject* g, float dz) { SetZ(g, g->transform().position().z + dz); }
float Z(GameObject* g) { return g->transform().position().z; }

void Erase(std::vector<Ref<GameObject>>& list, GameObject* g) {
  auto it = std::find_if(list.begin(), list.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
  if (it != list.end()) list.erase(it);
}
/// Appends unless it is already there: a pool never holds an object twice (a token reported twice, a car
/// parked by two paths in one tick), which would put one object on the road twice and grow the list.
void AddOnce(std::vector<Ref<GameObject>>& list, GameObject* g) {
  for (const auto& r : list)
    if (r.get() == g) return;
  list.emplace_back(g);
}
/// Takes a uniformly random live object out of a pool; dead entries (objects destroyed behind the pool's
/// back) are dropped on the way.
GameObject* TakeRandom(std::vector<Ref<GameObject>>& pool) {
  while (!pool.empty()) {
    const int i = Random::Range(0, int(pool.size()) - 1);
    GameObject* g = pool[i].get();
    pool.erase(pool.begin() + i);
    if (g) return g;
  }
  return nullptr;
}

void SetAnimators(GameObject* hero, bool on) {
  if (!hero) return;
  for (int i = 0; i < 2; ++i)
    if (Transform* c = hero->transform().GetChild(i))
      if (Animator* a = c->gameObject().GetComponent<Animator>()) a->enabled = on;
}
void SetAnchored(GameObject* g, Vector2 p) {
  if (!g) return;
  if (RectTransform* rt = g->GetComponent<RectTransform>()) rt->setAnchoredPosition(p);
}

}  // namespace

void World::Awake() {
  allAudioSources.clear();
  for (const auto& o : Scenes::Active().objects()) {
    if (!o->alive()) continue;
    for (const auto& c : o->components())
      if (auto* s = dynamic_cast<AudioSource*>(c.get())) allAudioSources.emplace_back(s);
  }
}

void World::Start() {
  sceneIndex_ = Scenes::activeIndex();
  CrashCount = 0;
  CurrentScene = Scenes::activeName();
  switch (sceneIndex_) {
    case scene::kAutoMode: HintSelectionVariable = 3; break;
    case scene::kTaxiMode: HintSelectionVariable = 6; break;
    case scene::kPoliticianMode: HintSelectionVariable = 7; break;
    case scene::kAmbulanceMode: HintSelectionVariable = 10; break;
    default: break;
  }
  if (Rigidbody* rb = Body(PoliceChaseObject)) rb->setVelocity(Vector3(0));

  GameObject* cam = MainCamera();
  HUDScript = cam ? cam->GetComponent<HUD>() : nullptr;
  MeterScript = Peer::On(cam, "CoinGUI").get();
  if (sceneIndex_ == scene::kPoliticianMode || sceneIndex_ == scene::kAmbulanceMode)
    MeterScript1 = Peer::On(cam, "VoteGUI").get();
  ShakeScript = Peer::On(cam, "Shake").get();
  HummingSound = FindObject("HummingSound");
  TaxiCrashSound = FindObject("CrashSound");
  CoinPickUpSound = FindObject("CoinPickUpSound");
  tutorial_ = Peer(TargetScript.get());
  dayNight_ = Peer::On(&gameObject(), "DayNightCycle");

  PoliceReleased = false;
  Screen::SetNeverSleep(true);

  HeroAccelerating = HeroAccelerate = true;
  speed = MinSpeed;
  currentTime = 0;
  lifeCurrentTime = 0;
  ConvoyCrashed = false;

  VehicleDelay = MaxVehicleDelay;
  LifeDelay = MaxLifeDelay;
  BlockDelay = MaxBlockDelay;
  // Room for every pooled object on the road at once, so that releasing never allocates during the run.
  VehiclesOnRoad.clear();
  VehiclesOnRoad.reserve(Cars.size());
  ItemsOnRoad.clear();
  ItemsOnRoad.reserve(Blocks.size() + Spikes.size());
  ConvoysOnRoad.clear();
  ConvoysOnRoad.reserve(3);
  LifesOnRoad.clear();
  LifesOnRoad.reserve(Life.size());
  held_.clear();
  held_.reserve(Cars.size() + Life.size() + 4);  // the traffic, the tokens, the convoy and the police car
  holding_ = false;
  spikeHomes_.clear();
  for (const auto& s : Spikes)
    if (s) spikeHomes_.push_back(s.handle());

  if (ConvoyIndicator) ConvoyIndicator->transform().setPositionY(10);
  ChangeState(STATE_CARS);
  PoliceChaseStarted = false;
  Prefs::Set(keys::FirstCrash, "true");
  Prefs::Set(keys::FirstCrashConvoy, "true");
}

void World::Update() {
  const float dt = Time::deltaTime();
  HUD* hud = HUDScript.get();

  // 1. The start delay.
  if (!isStarted) {
    WaitTimeForPlayer -= dt;
    if (WaitTimeForPlayer < 2.9f && VehicleSmoke) VehicleSmoke->SetActive(true);
    if (WaitTimeForPlayer <= 0) {
      isStarted = true;
      if (sceneIndex_ == scene::kAutoMode) SetAnimators(Hero, true);
      if (hud) {
        GameObject* self = &gameObject();
        if (hud->PauseButton) Tween::ValueTo(hud->PauseButton, -100, 75, 0.5f).onUpdate(self, "TweenPauseToScreen");
        if (hud->Meter) Tween::ValueTo(hud->Meter, -100, 50, 0.5f).onUpdate(self, "TweenMeterToScreen");
        if (hud->Meter2 && CurrentScene != scene::kAutoModeName && CurrentScene != scene::kTaxiModeName)
          Tween::ValueTo(hud->Meter2, 100, -50, 0.5f).onUpdate(self, "TweenMeter2ToScreen");
      }
    }
    if (!isStarted) return;
  }

  // 2, 3. Pickup effect and hints run even while paused or over.
  if (LifeHaloEnabled && Hero) {
    const Vector3 h = Hero->transform().position();
    if (LifeHalo) {
      Vector3 p = LifeHalo->transform().position();
      if (sceneIndex_ == scene::kAutoMode) LifeHalo->transform().setPosition({p.x, 0.47f, h.z});
      else if (sceneIndex_ == scene::kTaxiMode) LifeHalo->transform().setPosition({p.x, 0.79f, h.z - 0.63f});
    }
    if (CoinEffect) CoinEffect->transform().setPosition({h.x, 1.73f, h.z - 0.5f});
  }
  HintStep();

  // 4. The back key always ends in the paused state.
  if (Input::backKeyDown() && hud) {
    hud->Paused = !hud->Paused;
    hud->PauseGame();
  } else if (Input::pauseKeyDown() && hud && !hud->GameOver) {
    // The player's own pause key pauses and resumes.
    if (hud->Paused) hud->ResumeGame();
    else hud->PauseGame();
  }
  if (hud && hud->Paused != holding_) HoldRoad(hud->Paused);
  if (!hud || hud->Paused || hud->GameOver) return;

  ChangeCarSound();
  currentTime += dt;
  lifeCurrentTime += dt;
  StateTime -= dt;
  LifeStateTime -= dt;

  // Speed changes per tick, not per second.
  if (HeroAccelerating) {
    speed += CarZIncrement;
    if (Hero) MoveZ(Hero, CarZIncrement);
    speed = math::Clamp(speed, MinSpeed, MaxSpeed);
    if (sceneIndex_ == scene::kAutoMode && Running) Running->speed = speed * 0.5f + 1.9f;
  } else {
    speed -= CarZIncrement;
  }
  if (Hero) SetZ(Hero, math::Clamp(Z(Hero), HeroMinZ, HeroMaxZ));

  // Each test sees the state the previous call left.
  if (state == STATE_CARS) MoveCars();
  if (state == STATE_BLOCKS) MoveObstacles();
  if (state == STATE_CONVOY) MoveConvoy();
  if (state == STATE_CHASE) {
    if (!ConvoyCrashed) {
      if (!PoliceAudioEnabled) {
        PoliceChaseAudioStart();
        PoliceAudioEnabled = true;
      }
      ChaseHintCheck(keys::FirstCrash.name);
      MoveAllThingsFromRoad();
    } else {
      MoveCollidedVehicle(CollidedVehicle);
      ChaseHintCheck(keys::FirstCrashConvoy.name);
      MoveConvoyFromRoad();
      MoveAllThingsFromRoad();
    }
  }
  if (PoliceChaseStarted && VehiclesOnRoad.empty()) {
    PoliceChase();
    MoveLife();
    MoveObstacles();
  }
  if (lifestartedonroad) MoveRemainingLife();
  if (obstaclestartedonroad) MoveRemainingObstacle();

  MoveScenery();

  Offset += ScrollValue * speed * dt;
  for (const auto& item : ScrollTexturedItems) {
    if (!item) continue;
    if (Renderer* r = item->GetComponent<Renderer>()) {
      r->material.SetTextureOffset("_MainTex", Offset);
      r->material.SetTextureOffset("_BumpMap", Offset);
    }
  }
}

void World::FixedUpdate() {
  if (!ConvoyOnRoad) return;
  // The convoy stands still with the rest of the road while the run is paused or over.
  if (const HUD* hud = HUDScript.get(); hud && (hud->Paused || hud->GameOver)) return;
  const float dz = -8 * speed * Time::fixedDeltaTime;
  for (GameObject* g : {Ambulance.get(), Police.get(), Politician.get()})
    if (Rigidbody* rb = Body(g)) rb->MovePosition(g->transform().position() + Vector3(0, 0, dz));
}

void World::HoldRoad(bool hold) {
  holding_ = hold;
  if (hold) {
    // A car knocked aside by a crash, a falling one, the chasing police car or the player's vehicle still
    // turning from a crash would otherwise move on under the pause panel: the physics keeps stepping.
    held_.clear();
    auto hold1 = [this](GameObject* g) {
      Rigidbody* rb = Body(g);
      if (!rb || rb->isKinematic) return;
      held_.push_back({rb, rb->velocity()});
      Freeze(g);
    };
    for (const auto& list : {&VehiclesOnRoad, &ConvoysOnRoad, &LifesOnRoad})
      for (const auto& g : *list) hold1(g);
    if (PoliceReleased) hold1(PoliceChaseObject);
    hold1(Hero);  // after a crash into an obstacle it may still turn with the blow
    return;
  }
  // What left the road during the pause (a continue clears it) stays parked.
  auto onRoad = [this](const GameObject* g) {
    for (const auto& list : {&VehiclesOnRoad, &ConvoysOnRoad, &LifesOnRoad})
      for (const auto& r : *list)
        if (r.get() == g) return true;
    return g == Hero.get() || (PoliceReleased && g == PoliceChaseObject.get());
  };
  for (const Held& h : held_) {
    Rigidbody* rb = h.body.get();
    if (!rb || !onRoad(&rb->gameObject())) continue;
    rb->isKinematic = false;
    rb->setVelocity(h.velocity);
  }
  held_.clear();
}

void World::MoveScenery() {
  const float dz = -9 * speed * Time::deltaTime();
  for (GameObject* palm : {CocconutOne.get(), CocconutTwo.get()}) {
    if (!palm) continue;
    MoveZ(palm, dz);
    if (Z(palm) < -10) {
      SetZ(palm, 40.f + float(Random::Range(0, 9)));
      palm->transform().Rotate({0, 1, 0}, Random::Range(0.f, 6.28f) * math::kRadToDeg);
    }
  }
  for (GameObject* shop : {ShopOne.get(), ShopTwo.get()}) {
    if (!shop) continue;
    MoveZ(shop, dz);
    if (Z(shop) < -10) {
      SwapShopTexture(shop);
      SetZ(shop, 35.f + float(Random::Range(0, 9)));
    }
  }
}

// ---- hints ----

void World::HintStep() {
  if (!tutorial_) return;
  auto finished = [this] {
    if (!tutorial_.GetBool("HintFinished")) return false;
    tutorial_.Set("HintFinished", false);
    return true;
  };
  if (!Hint1Shown) {
    tutorial_.Call("ShowHintTimes", 1, 1);
    if (finished()) {
      Hint2WaitingToShow = true;
      Hint1Shown = true;
    }
  }
  if (Hint2WaitingToShow && !Hint2Shown) {
    tutorial_.Call("ShowHintTimes", 2, 1);
    if (finished()) {
      Hint3WaitingToShow = true;
      Hint2Shown = true;
    }
  }
  if (Hint3WaitingToShow && !Hint3Shown) {
    tutorial_.Call("ShowHintTimes", HintSelectionVariable, 1);
    if (finished()) Hint3Shown = true;
  }
  if (Hint3Shown && sceneIndex_ == scene::kAmbulanceMode) tutorial_.Call("ShowHintTimes", HintSelectionVariable + 1, 1);
}

void World::ChaseHintCheck(const char* key) {
  if (HintLifeShown || !Prefs::HasKey(key) || Prefs::GetString(key) != "true") return;
  tutorial_.Call("ShowHintTimes", 4, 1);
  tutorial_.Call("ShowHintLater", 5, 1);
  HintLifeShown = true;
}

// ---- road states ----

void World::ChangeState(int s) {
  if (s == STATE_BLOCKS) {
    currentTime = MaxBlockDelay;
    StateTime = Random::Range(MinBlockTime, MaxBlockTime);
  } else if (s == STATE_CARS || s == STATE_CHASE || s == STATE_EMPTY) {
    currentTime = MaxVehicleDelay;
    StateTime = Random::Range(MinVehicleTime, MaxVehicleTime);
  }
  state = s;
  NoConvoyForThisState = false;
}

void World::DecideNextState() {
  if (ConvoyReady && state != STATE_CHASE) {
    ChangeState(STATE_CONVOY);
    ConvoyReady = false;
    return;
  }
  if (state == STATE_CHASE && PoliceChaseStarted) {
    ChangeState(STATE_CHASE);
    return;
  }
  ChangeState(Random::Range(0, 1) == 1 ? STATE_CARS : STATE_BLOCKS);
}

void World::ReadyConvoyRandom() {
  if (NoConvoyForThisState) return;
  if (dayNight_.GetBool("isNightTime") || state == STATE_CHASE) {
    NoConvoyForThisState = true;
    return;
  }
  if (StateTime > 0 || ConvoyReady) return;
  if (Random::Range(0, 99) >= ConvoyProbability) {
    NoConvoyForThisState = true;
    return;
  }
  ConvoyReady = true;
  if (ConvoyIndicator) {
    Vector3 p = ConvoyIndicator->transform().position();
    p.y = 1;
    p.x = Random::Range(0, 1) == 0 ? -1.f : 1.f;
    ConvoyIndicator->transform().setPosition(p);
  }
}

// ---- traffic, obstacles, convoy ----

void World::ParkCar(GameObject* car, std::vector<Ref<GameObject>>* pool, std::vector<Ref<GameObject>>& onRoad) {
  if (pool) AddOnce(*pool, car);
  Stop(Sound(car));
  Freeze(car);
  Erase(onRoad, car);
  car->transform().setPositionX(15.f + float(Random::Range(0, 14)));
}

void World::ParkObstacle(GameObject* item) {
  if (item->name == "RoadBlock") {
    AddOnce(BlockPool, item);
  } else if (item->name == "Spike") {
    AddOnce(SpikePool, item);
  } else {
    // Renamed in the scene or by a script: send it home by where it started rather than lose it for good.
    const bool spike = std::find(spikeHomes_.begin(), spikeHomes_.end(), item->handle()) != spikeHomes_.end();
    AddOnce(spike ? SpikePool : BlockPool, item);
    Log::Write("Obstacle with unexpected name " + item->name + " returned to the " + (spike ? "spike" : "block") +
               " pool");
  }
  Freeze(item);
  Erase(ItemsOnRoad, item);
  item->transform().setPositionX(15);
}

void World::ReleaseCar() {
  GameObject* car = TakeRandom(VehiclePool);
  if (!car) return;
  SwapMarutiTexture(car);
  Play(Sound(car));
  car->transform().setPosition({Random::Range(-1.95f, 1.95f), 0.43f, 35});
  MakeLive(car, true);
  car->transform().setLocalEulerAngles({270, 180, 0});
  VehiclesOnRoad.emplace_back(car);
}

void World::ReleaseBlock() {
  GameObject* block = TakeRandom(BlockPool);
  if (!block) return;
  block->transform().setPosition({Random::Range(-1.8f, 1.8f), 0.01f, 35});
  MakeLive(block, false);
  block->transform().setLocalEulerAngles({270, 0, 0});
  ItemsOnRoad.emplace_back(block);
}

void World::ReleaseSpike() {
  GameObject* spike = TakeRandom(SpikePool);
  if (!spike) return;
  spike->transform().setPosition({Random::Range(-1.8f, 1.8f), 0, 35});
  MakeLive(spike, false);
  spike->transform().setLocalEulerAngles({0, 0, 0});
  ItemsOnRoad.emplace_back(spike);
}

void World::CarPass() {
  const float dz = -2 * speed * Time::deltaTime();
  for (size_t i = 0; i < VehiclesOnRoad.size();) {
    GameObject* car = VehiclesOnRoad[i].get();
    if (!car) {
      VehiclesOnRoad.erase(VehiclesOnRoad.begin() + i);
      continue;
    }
    MoveZ(car, dz);
    const float z = Z(car);
    const int h = Random::Range(1, 99);
    if (AudioSource* horn = ChildSound(car, "HornSound")) {
      if (z < 0 && h < 70 && !horn->isPlaying()) horn->Play();
      if (horn->isPlaying() && Random::Range(0, 4) <= 3) horn->Stop();
    }
    const Rigidbody* rb = Body(car);
    if (z < -12 || (rb && rb->velocity().z > 0 && z > 26)) {
      ParkCar(car, &VehiclePool, VehiclesOnRoad);
      continue;
    }
    ++i;
  }
}

void World::MoveCars() {
  if (StateTime > 0 && currentTime > VehicleDelay) {
    currentTime = 0;
    ReleaseCar();
  }
  if (sceneIndex_ != scene::kPoliticianMode) ReadyConvoyRandom();
  CarPass();
  if (VehiclesOnRoad.empty() && StateTime <= 0) DecideNextState();
}

void World::MoveAllThingsFromRoad() { CarPass(); }

void World::ObstaclePass() {
  const float dz = -6 * speed * Time::deltaTime();
  for (size_t i = 0; i < ItemsOnRoad.size();) {
    GameObject* item = ItemsOnRoad[i].get();
    if (!item) {
      ItemsOnRoad.erase(ItemsOnRoad.begin() + i);
      continue;
    }
    MoveZ(item, dz);
    if (Z(item) < -12) {
      ParkObstacle(item);
      continue;
    }
    ++i;
  }
}

void World::MoveObstacles() {
  if (StateTime > 0 && currentTime > BlockDelay) {
    currentTime = 0;
    if (state == STATE_BLOCKS) ReleaseBlock();
    else if (state == STATE_CHASE) {
      if (Random::Range(0, 99) <= 50) ReleaseBlock();
      else ReleaseSpike();
    }
  }
  if (sceneIndex_ != scene::kPoliticianMode) ReadyConvoyRandom();
  ObstaclePass();
  if (ItemsOnRoad.empty() && StateTime <= 0) DecideNextState();
}

void World::MoveRemainingObstacle() {
  Log::Write("Items on road Move Remaining Obstacle" + std::to_string(ItemsOnRoad.size()));
  if (ItemsOnRoad.empty()) obstaclestartedonroad = false;
  else ObstaclePass();
}

void World::ReleaseConvoy() {
  float side = 1;
  if (ConvoyIndicator) {
    ConvoyIndicator->transform().setPositionY(10);
    side = ConvoyIndicator->transform().position().x;
  }
  struct Start {
    GameObject* g;
    float z, y;
  };
  for (const Start& s : {Start{Politician, 40, 0.2f}, Start{Police, 30, 0}, Start{Ambulance, 50, 0}}) {
    if (!s.g) continue;
    Vector3 p = s.g->transform().position();
    s.g->transform().setPosition({p.x, s.y, s.z});
    MakeLive(s.g, false);
    s.g->transform().setLocalEulerAngles({0, 180, 0});
  }
  for (GameObject* g : {Ambulance.get(), Police.get(), Politician.get()})
    if (g) g->transform().setPositionX(Random::Range(0.f, 1.8f) * side);
  Play(Sound(Police));
  Play(ChildSound(Police, "SirenSound"));
  Play(Sound(Ambulance));
  Play(Sound(Politician));
  for (GameObject* g : {Police.get(), Ambulance.get(), Politician.get()})
    if (g) ConvoysOnRoad.emplace_back(g);
}

void World::MoveConvoy() {
  if (!ConvoyOnRoad) {
    ReleaseConvoy();
    ConvoyOnRoad = true;
  }
  if (Ambulance && Z(Ambulance) < -12) {
    ConvoyOnRoad = false;
    const std::pair<GameObject*, float> parks[] = {{Ambulance, 16.f}, {Police, 20.f}, {Politician, 25.f}};
    for (auto [g, x] : parks) {
      if (!g) continue;
      Freeze(g);
      g->transform().setPositionX(x);
      Erase(ConvoysOnRoad, g);
    }
    Stop(Sound(Police));
    Stop(ChildSound(Police, "SirenSound"));
    Stop(Sound(Ambulance));
    Stop(Sound(Politician));
    ChangeState(STATE_CARS);
  }
}

void World::MoveConvoyFromRoad() {
  const float dz = -8 * speed * Time::deltaTime();
  for (size_t i = 0; i < ConvoysOnRoad.size();) {
    GameObject* v = ConvoysOnRoad[i].get();
    if (!v) {
      ConvoysOnRoad.erase(ConvoysOnRoad.begin() + i);
      continue;
    }
    MoveZ(v, dz);
    const Rigidbody* rb = Body(v);
    const float z = Z(v);
    if (z < -12 || (rb && rb->velocity().z > 0 && z > 26)) {
      ConvoyOnRoad = false;
      ParkCar(v, nullptr, ConvoysOnRoad);
      continue;
    }
    ++i;
  }
  // The convoy's own siren: the convoy police car has left the traffic.
  Stop(ChildSound(Police, "SirenSound"));
}

// ---- crashes and the end of a run ----

void World::Push(GameObject* vehicle, float strength) {
  if (!vehicle || !Hero) return;
  const Vector3 d = math::Normalized(vehicle->transform().position() - Hero->transform().position());
  if (Rigidbody* rb = Body(vehicle)) rb->AddForce(d * strength);
}

void World::ShowMeters(bool show) {
  for (Component* m : {MeterScript.get(), MeterScript1.get()}) {
    GameObject* bar = Peer(m).GetObject("mana_bar");
    if (!bar) continue;
    for (int i = 0; i < 2; ++i)
      if (Transform* c = bar->transform().GetChild(i)) c->gameObject().SetActive(show);
  }
}

void World::SetMeter2Value(float value) {
  GameObject* bar = Peer(MeterScript1.get()).GetObject("mana_bar");
  if (Slider* s = bar ? bar->GetComponent<Slider>() : nullptr) s->setValue(value);
}

void World::CarCrash(GameObject* car) {
  if (!CarCrashCounted) {
    CarCrashCounted = true;
    CrashCount += 1;
  }
  Haptics::Rumble(1.f, 350);
  if (AudioSource* crash = Sound(TaxiCrashSound)) {
    crash->volume = 3;
    crash->Play();
  }
  if (ConvoyIndicator) ConvoyIndicator->transform().setPositionY(10);
  ConvoyReady = false;
  if (AudioSource* siren = ChildSound(PoliceChaseObject, "SirenSound")) {
    siren->volume = 0.05f;
    siren->Play();
  }
  Peer(ShakeScript.get()).Call("ShakeN");
  ConvoyCrashed = false;
  Push(car, 100);
  if (Rigidbody* rb = Body(car)) rb->drag = 1;
  PoliceChaseStarted = true;
  ChangeState(STATE_CHASE);
  PoliceChaseFinished = false;
}

void World::ConvoyCrash(GameObject* vehicle) {
  CollidedVehicle = vehicle;
  Play(Sound(TaxiCrashSound));
  Peer(ShakeScript.get()).Call("ShakeN");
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
  while (!ItemsOnRoad.empty()) {
    GameObject* item = ItemsOnRoad.back().get();
    if (!item) {
      ItemsOnRoad.pop_back();
      continue;
    }
    SetZ(item, -13);
    ParkObstacle(item);
  }
}

Routine World::EnvCrash() {
  if (isCrashedWithObstacle) co_return;
  isCrashedWithObstacle = true;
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
  Peer(ShakeScript.get()).Call("ShakeN");
  HeroAccelerating = false;
  speed = 0;
  if (Hero) {
    Vector3 p = Hero->transform().localPosition();
    p.z = -5;
    Hero->transform().setLocalPosition(p);
    Stop(Sound(Hero));
  }
  if (!GameLevelWin && HUDScript) StartCoroutine(HUDScript->SetGameOver());
  co_await WaitForSeconds(0.5f);
  StopAllAudio();
  Stop(Sound(TaxiCrashSound));
  ClearObstacles();
}

void World::Busted() {
  Haptics::Rumble(0.8f, 500);
  Stop(ChildSound(PoliceChaseObject, "SirenSound"));
  ShowMeters(false);
  Peer(ShakeScript.get()).Call("ShakeN");
  if (HUDScript) StartCoroutine(HUDScript->SetBustedGameOver());
  HeroAccelerating = false;
  speed = 0;
  StopAllAudio();
}

void World::PoliticianCrash() {
  Play(Sound(TaxiCrashSound));
  Stop(ChildSound(PoliceChaseObject, "SirenSound"));
  Peer(ShakeScript.get()).Call("ShakeN");
  HeroAccelerating = false;
  speed = 0;
  StopAllAudio();
  Stop(Sound(TaxiCrashSound));
}

void World::VehicleCrash(GameObject* vehicle) {
  Log::Write("Crashed 3");
  Play(Sound(TaxiCrashSound));
  Peer(ShakeScript.get()).Call("ShakeN");
  Push(vehicle, 100);
  if (Rigidbody* rb = Body(vehicle)) rb->drag = 1;
  StopAllAudio();
}

void World::MoveCollidedVehicle(GameObject* vehicle) {
  if (vehicle) MoveZ(vehicle, -6 * speed * Time::deltaTime());
}

void World::StopAllAudio() {
  for (const auto& s : allAudioSources)
    if (s) s->Stop();
}

void World::InterstitialAdStatus(bool ready) { isInterstitialAdReady = ready; }
void World::RewardedAdStatus(bool ready) { isRewardedAdReady = ready; }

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
      SetZ(car, -13);
      ParkCar(car, &VehiclePool, VehiclesOnRoad);
      CrashedCar = nullptr;
    }
    ClearObstacles();
    return;
  }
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
    while (!LifesOnRoad.empty()) {
      GameObject* token = LifesOnRoad.back().get();
      if (!token) {
        LifesOnRoad.pop_back();
        continue;
      }
      SetZ(token, -13);
      ParkLife(token);
    }
    lifestartedonroad = false;
  }
  ClearObstacles();
  if (sceneIndex_ == scene::kAmbulanceMode) {
    Log::Write("Vehicles On Road" + std::to_string(VehiclesOnRoad.size()));
    while (!VehiclesOnRoad.empty()) {
      GameObject* car = VehiclesOnRoad.back().get();
      if (!car) {
        VehiclesOnRoad.pop_back();
        continue;
      }
      SetZ(car, -13);
      ParkCar(car, &VehiclePool, VehiclesOnRoad);
      car->transform().setPositionX(15);
    }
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
  PoliceChaseObject->transform().setPosition({1.5f, 0, -9});
  MakeLive(PoliceChaseObject, false);
}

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

void World::LifeValue(float value) { mindistancefromplayer += value; }

void World::ParkLife(GameObject* token) {
  AddOnce(LifePool, token);
  if (Rigidbody* rb = Body(token)) rb->isKinematic = true;
  Erase(LifesOnRoad, token);
  token->transform().setPositionX(15.f + float(Random::Range(0, 14)));
}

void World::LifePass() {
  const float dz = -6 * speed * Time::deltaTime();
  for (size_t i = 0; i < LifesOnRoad.size();) {
    GameObject* token = LifesOnRoad[i].get();
    if (!token) {
      LifesOnRoad.erase(LifesOnRoad.begin() + i);
      continue;
    }
    MoveZ(token, dz);
    if (Z(token) < -12) {
      ParkLife(token);
      continue;
    }
    ++i;
  }
}

void World::MoveLife() {
  if (LifeStateTime > 0 && lifeCurrentTime > LifeDelay && PoliceReleased) {
    lifeCurrentTime = 0;
    ReleaseLife(LifeRandomX);
  }
  LifePass();
  if (LifesOnRoad.empty() && LifeStateTime < 0) {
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
    CoinEffect->transform().setPositionX(18.f + float(Random::Range(3, 5)));
  }
}

// ---- level changes, engine sound, skins ----

void World::LevelWon() {
  GameLevelWin = true;
  MoveAllThingsFromRoad();
  HeroAccelerating = false;
  HeroAccelerate = false;
  CarZIncrement = 0.05f;
  StartCoroutine(Slowmotion());
}
void World::Levelup() { LevelWon(); }
void World::Level2up() { LevelWon(); }
void World::Level3up() { LevelWon(); }
void World::Level4up() { LevelWon(); }

Routine World::Slowmotion() {
  co_await WaitForSeconds(1.1f);
  StopAllAudio();
  speed = 0;
  HUD* hud = HUDScript.get();
  if (!hud) co_return;
  switch (sceneIndex_) {
    case scene::kAutoMode: StartCoroutine(hud->SetLevelUp()); break;
    case scene::kTaxiMode: StartCoroutine(hud->SetLevel2Up()); break;
    case scene::kPoliticianMode: StartCoroutine(hud->SetLevel3Up()); break;
    case scene::kAmbulanceMode: StartCoroutine(hud->SetLevel4Up()); break;
    default: break;
  }
}

void World::Level3down() {
  ShowMeters(false);
  HeroAccelerating = false;
  StopAllAudio();
  speed = 0;
  if (HUDScript) StartCoroutine(HUDScript->SetLevel3Down());
}

void World::ChangeCarSound() {
  if (audioPitch >= audioPitchMax && pitchCount < pitchCountMax) {
    pitchCount += 1;
    pitchIncrement /= 2;
    audioPitch = pitchCount == 1 ? 1.f : 1.f + 0.2f * float(pitchCount);
    AudioSource* hum = Sound(HummingSound);
    if (pitchCount >= 3 && hum && !hum->isPlaying()) {
      hum->volume = 0;
      hum->Play();
    }
  }
  audioPitch = math::Clamp(audioPitch + pitchIncrement, 1.f, audioPitchMax);
  if (sceneIndex_ == scene::kAutoMode) return;
  if (AudioSource* engine = Sound(MainCamera())) {
    engine->volume = math::Lerp(engine->volume, 0.1f, 0.004f);
    engine->pitch = math::Lerp(engine->pitch, 0.4f + 0.04f * float(pitchCount), 0.04f);
  }
  if (AudioSource* hum = Sound(HummingSound); hum && hum->isPlaying()) hum->volume = math::Lerp(hum->volume, 0.3f, 0.001f);
}

namespace {
void SwapTexture(GameObject* g, const std::vector<const Texture*>& textures) {
  if (!g || textures.empty()) return;  // an empty list is a scene fault: keep the skin it has
  if (Renderer* r = g->GetComponentInChildren<Renderer>())
    r->material.SetTexture("_MainTex", textures[Random::Range(0, int(textures.size()) - 1)]);
}
}  // namespace

void World::SwapShopTexture(GameObject* shop) { SwapTexture(shop, ShopTextures); }
void World::SwapMarutiTexture(GameObject* car) { SwapTexture(car, MarutiTextures); }

void World::TweenPauseToScreen(float value) {
  if (!HUDScript) return;
  SetAnchored(HUDScript->PauseButton, {value, 261});
  SetAnchored(HUDScript->SoundButton, {value, 61});
}
void World::TweenMeterToScreen(float value) {
  if (HUDScript) SetAnchored(HUDScript->Meter, {value, -230});
}
void World::TweenMeter2ToScreen(float value) {
  if (HUDScript) SetAnchored(HUDScript->Meter2, {value, -230});
}
