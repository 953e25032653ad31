/*
 * Runs the extra road obstacles of a police chase as a follower of World. Each frame Update copies
 * World's chase flags into Started and Finished through Check, then either releases and moves
 * obstacles or only lets those on the road drift out. An object sits in the pool or in
 * ObstaclesOnRoad, moving from the pool's front to its back. Start must run first, since without
 * the HUD and World references Update does nothing.
 */
#include "run/PoliceChaseScript.h"

#include <algorithm>

#include "hud/HUD.h"
#include "game/SceneTable.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "run/World.h"

void PoliceChaseScript::Start() {
  sceneIndex_ = Scenes::activeIndex();
  TargetScript = TargetObject ? TargetObject->GetComponent<World>() : nullptr;
  ObstaclesOnRoad.clear();
  ObstaclesOnRoad.reserve(Obstacles.size());
  GameObject* cam = MainCamera();
  HUDScript = cam ? cam->GetComponent<HUD>() : nullptr;
}

void PoliceChaseScript::Update() {
  const HUD* hud = HUDScript.get();
  if (!hud || !TargetScript) return;
  if (hud->RoadHalted()) return;
  ObstacleStateTime -= Time::deltaTime();
  // Check comes before the branch, so a chase that starts or ends takes effect in this same frame.
  Check();
  if (Started) MoveObstacle();
  else if (Finished) RemoveObstacle();
}

void PoliceChaseScript::Check() {
  const World* world = TargetScript.get();
  if (!world) return;
  if (world->PoliceChaseStarted && !Started) {
    Started = true;
    Finished = false;
  }
  // Tested after the start flag, so the finish wins when World has both flags set.
  if (world->PoliceChaseFinished && !Finished) {
    Log::Write("Going to remove " + std::to_string(ObstaclesOnRoad.size()) + " obstacles on road.");
    Started = false;
    Finished = true;
  }
}

void PoliceChaseScript::MoveObstacle() {
  ObstacleRandomX = Random::Range(-2.f, 2.f);
  ReleaseObstacle(ObstacleRandomX, ObstacleCount);
  ObstacleCount -= 1;
  ObstaclePass();
  if (ObstacleStateTime < 0) {
    ObstacleStateTime = Random::Range(6.f, 8.f);
    if (ObstacleCount <= 0) {
      // A draw of 3 lets one obstacle out in each of the next three frames. The distance grows by
      // 5 at the end of this call too, so they are placed at z 40, 45 and 50.
      ObstacleCount = sceneIndex_ == scene::kAmbulanceMode ? Random::Range(2, 8) : Random::Range(0, 1);
      Obstacledistance = 0;
    }
  } else {
    ObstacleStateTime -= Time::deltaTime();
  }
  Obstacledistance += 5;
}

void PoliceChaseScript::ReleaseObstacle(float x, int count) {
  if (count <= 0) return;
  // The first live one; entries whose objects are gone are dropped.
  while (!ObstaclePool.empty() && !ObstaclePool.front()) ObstaclePool.erase(ObstaclePool.begin());
  if (ObstaclePool.empty()) return;
  GameObject* o = ObstaclePool.front().get();
  ObstaclePool.erase(ObstaclePool.begin());
  o->transform().setPosition({x, 0.3f, 35 + Obstacledistance});
  if (Rigidbody* rb = o->GetComponent<Rigidbody>()) {
    rb->isKinematic = false;
    rb->setVelocity(Vector3(0));
  }
  ObstaclesOnRoad.emplace_back(o);
}

void PoliceChaseScript::ObstaclePass() {
  const World* world = TargetScript.get();
  // Obstacles come towards the player at 6 units per unit of world speed each second: speed 2 and
  // a 0.02 s frame give -0.24.
  const float dz = -6 * (world ? world->speed : 0) * Time::deltaTime();
  for (size_t i = 0; i < ObstaclesOnRoad.size();) {
    GameObject* o = ObstaclesOnRoad[i].get();
    if (!o) {
      ObstaclesOnRoad.erase(ObstaclesOnRoad.begin() + i);
      continue;
    }
    Vector3 p = o->transform().position();
    p.z += dz;
    o->transform().setPosition(p);
    if (p.z < -12) {
      // The pool must not list an object twice, or it could be released again while it is still on
      // the road.
      if (std::none_of(ObstaclePool.begin(), ObstaclePool.end(), [o](const Ref<GameObject>& r) { return r.get() == o; }))
        ObstaclePool.emplace_back(o);
      if (Rigidbody* rb = o->GetComponent<Rigidbody>()) rb->isKinematic = true;
      // The index stays put after an erase, because the next entry has moved into this slot.
      ObstaclesOnRoad.erase(ObstaclesOnRoad.begin() + i);
      o->transform().setPositionX(15.f + float(Random::Range(0, 14)));
      continue;
    }
    ++i;
  }
}

// Releases nothing new; what is still on the road keeps moving until it passes z -12 and is
// parked.
void PoliceChaseScript::RemoveObstacle() { ObstaclePass(); }
