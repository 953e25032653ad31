/*
 * Runs the road as a state machine fed by timers: while StateTime is above zero the current state
 * releases cars or obstacles from a pool, and once it has run out and the road is empty,
 * DecideNextState picks what follows. The Release methods move an object from its pool to an
 * on-road list, and the Park methods bring it back. MoveCars and MoveObstacles also roll for a
 * convoy, which is announced by an indicator and then takes the place of the next ordinary state.
 */
#include "run/World.h"

#include "environment/DayNight.h"
#include "game/SceneTable.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "run/WorldParts.h"

using namespace world;

// ---- road states ----

void World::ChangeState(int s) {
  if (s == STATE_BLOCKS) {
    // Starting currentTime at the longest delay rather than at zero lets the first release come as
    // soon as the actual delay is below that.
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
  // During a chase a convoy that is ready is held back, and can be chosen only by a decision made
  // in another state.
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
  if ((dayNight_ && dayNight_->isNightTime()) || state == STATE_CHASE) {
    NoConvoyForThisState = true;
    return;
  }
  if (StateTime > 0 || ConvoyReady) return;
  // With ConvoyProbability 30 the rolls 0 to 29 succeed, 30 in 100; a failed roll blocks further
  // tries until ChangeState runs.
  if (Random::Range(0, 99) >= ConvoyProbability) {
    NoConvoyForThisState = true;
    return;
  }
  ConvoyReady = true;
  if (ConvoyIndicator) {
    RaiseConvoyIndicator(1);
    // ReleaseConvoy reads this x back as the side, so it has to be -1 or 1.
    ConvoyIndicator->transform().setPositionX(Random::Range(0, 1) == 0 ? -1.f : 1.f);
  }
}

// At 10 the marker is out of sight; it stops drawing there too, as a tall screen's camera sees that high.
void World::RaiseConvoyIndicator(float y) {
  if (!ConvoyIndicator) return;
  ConvoyIndicator->transform().setPositionY(y);
  if (Renderer* marker = ConvoyIndicator->GetComponent<Renderer>()) marker->enabled = y < 10;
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

void World::ReleaseBlock() { ReleaseObstacle(BlockPool, 0.01f, {270, 0, 0}); }
void World::ReleaseSpike() { ReleaseObstacle(SpikePool, 0, {0, 0, 0}); }

void World::ReleaseObstacle(std::vector<Ref<GameObject>>& pool, float y, Vector3 restAngles) {
  GameObject* item = TakeRandom(pool);
  if (!item) return;
  item->transform().setPosition({Random::Range(-1.8f, 1.8f), y, 35});
  MakeLive(item, false);
  item->transform().setLocalEulerAngles(restAngles);
  ItemsOnRoad.emplace_back(item);
}

void World::CarPass() {
  // Traffic falls back at a third of the obstacles' rate, as if driving the same way as the hero.
  MoveAndPark(VehiclesOnRoad, -2 * speed * Time::deltaTime(), [this](GameObject* car) {
    const float z = Z(car);
    const int h = Random::Cosmetic().Range(1, 99);
    if (AudioSource* horn = ChildSound(car, "HornSound")) {
      if (z < 0 && h < 70 && !horn->isPlaying()) horn->Play();
      if (horn->isPlaying() && Random::Cosmetic().Range(0, 4) <= 3) horn->Stop();
    }
    // A fresh car at z 35 is already past the far limit of 26, but MakeLive left it at rest, so
    // only a car moving forward, as after a crash, is parked there.
    if (!VehicleLeftRoad(car)) return false;
    ParkCar(car, &VehiclePool, VehiclesOnRoad);
    return true;
  });
}

void World::MoveCars() {
  if (StateTime > 0 && currentTime > VehicleDelay) {
    currentTime = 0;
    ReleaseCar();
  }
  // The roll comes before DecideNextState, so a convoy that wins it can be chosen in the same
  // call.
  if (sceneIndex_ != scene::kPoliticianMode) ReadyConvoyRandom();
  CarPass();
  if (VehiclesOnRoad.empty() && StateTime <= 0) DecideNextState();
}

void World::MoveAllThingsFromRoad() { CarPass(); }

void World::ObstaclePass() {
  MoveAndPark(ItemsOnRoad, -6 * speed * Time::deltaTime(), [this](GameObject* item) {
    if (Z(item) >= kBehindZ) return false;
    ParkObstacle(item);
    return true;
  });
}

void World::MoveObstacles() {
  if (StateTime > 0 && currentTime > BlockDelay) {
    currentTime = 0;
    if (state == STATE_BLOCKS) ReleaseBlock();
    else if (state == STATE_CHASE) {
      // Rolls 0 to 50 give a block and 51 to 99 a spike, so the odds are 51 to 49.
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
    RaiseConvoyIndicator(10);
    side = ConvoyIndicator->transform().position().x;
  }
  struct Start {
    GameObject* g;
    float z, y;
  };
  // The ambulance starts farthest out at z 50, behind the police at 30 and the politician at 40,
  // which is why MoveConvoy can take its passing as the end of the convoy.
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

// Opens and closes the convoy but does not move it; the movement is in MoveConvoyFromRoad.
void World::MoveConvoy() {
  if (!ConvoyOnRoad) {
    ReleaseConvoy();
    ConvoyOnRoad = true;
  }
  if (Ambulance && Z(Ambulance) < kBehindZ) {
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
  MoveAndPark(ConvoysOnRoad, -8 * speed * Time::deltaTime(), [this](GameObject* v) {
    if (!VehicleLeftRoad(v)) return false;
    ConvoyOnRoad = false;
    // No pool is passed, as the convoy's vehicles are held by their own members and must not be
    // handed out as traffic.
    ParkCar(v, nullptr, ConvoysOnRoad);
    return true;
  });
  // The convoy's own siren: the convoy police car has left the traffic.
  Stop(ChildSound(Police, "SirenSound"));
}
