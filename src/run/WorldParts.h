#pragma once
/// Small pieces the run controller's files share: the body and sounds of a road object, moving it along the
/// road, and the lists of objects on the road and in the pools. Internal to src/run/World*.cpp.
#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Describe.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

namespace world {

inline Rigidbody* Body(GameObject* g) { return g ? g->GetComponent<Rigidbody>() : nullptr; }
inline AudioSource* Sound(GameObject* g) { return g ? g->GetComponent<AudioSource>() : nullptr; }
inline AudioSource* ChildSound(GameObject* g, std::string_view child) {
  if (!g) return nullptr;
  Transform* t = g->transform().Find(child);
  return t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
}
inline void Play(AudioSource* s) { if (s) s->Play(); }
inline void Stop(AudioSource* s) { if (s) s->Stop(); }

/// Puts a pooled object back on the road as a live body at rest.
inline void MakeLive(GameObject* g, bool gravity) {
  if (Rigidbody* rb = Body(g)) {
    rb->isKinematic = false;
    if (gravity) rb->useGravity = true;
    rb->setVelocity(Vector3(0));
  }
}
/// Takes an object out of the simulation where it stands.
inline void Freeze(GameObject* g) {
  if (Rigidbody* rb = Body(g)) {
    rb->setVelocity(Vector3(0));
    rb->isKinematic = true;
  }
}
inline void SetZ(GameObject* g, float z) { g->transform().setPositionZ(z); }
inline void MoveZ(GameObject* g, float dz) { SetZ(g, g->transform().position().z + dz); }
inline float Z(GameObject* g) { return g->transform().position().z; }

/// Behind the camera: an object past this has left the road.
constexpr float kBehindZ = -12;
/// Where an object is put before it is parked by force, just behind kBehindZ.
constexpr float kClearedZ = -13;
/// A vehicle leaves the road behind the camera, or far ahead when a crash threw it forward.
inline bool VehicleLeftRoad(GameObject* g) {
  const float z = Z(g);
  const Rigidbody* rb = Body(g);
  return z < kBehindZ || (rb && rb->velocity().z > 0 && z > 26);
}

inline void Erase(std::vector<Ref<GameObject>>& list, GameObject* g) {
  auto it = std::find_if(list.begin(), list.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
  if (it != list.end()) list.erase(it);
}
/// Appends unless it is already there: a pool never holds an object twice (a token reported twice, a car
/// parked by two paths in one tick), which would put one object on the road twice and grow the list.
inline void AddOnce(std::vector<Ref<GameObject>>& list, GameObject* g) {
  for (const auto& r : list)
    if (r.get() == g) return;
  list.emplace_back(g);
}
/// Takes a uniformly random live object out of a pool; dead entries (objects destroyed behind the pool's
/// back) are dropped on the way.
inline GameObject* TakeRandom(std::vector<Ref<GameObject>>& pool) {
  while (!pool.empty()) {
    const int i = Random::Range(0, int(pool.size()) - 1);
    GameObject* g = pool[i].get();
    pool.erase(pool.begin() + i);
    if (g) return g;
  }
  return nullptr;
}

/// Moves every object on `onRoad` by `dz` along the road, dropping entries whose object is gone. After each
/// move `parked(g)` runs; it returns true when it has parked `g`, which takes `g` off `onRoad`.
template <class Parked>
void MoveAndPark(std::vector<Ref<GameObject>>& onRoad, float dz, Parked parked) {
  for (size_t i = 0; i < onRoad.size();) {
    GameObject* g = onRoad[i].get();
    if (!g) {
      onRoad.erase(onRoad.begin() + i);
      continue;
    }
    MoveZ(g, dz);
    if (!parked(g)) ++i;
  }
}
/// Parks everything left on `onRoad` at once, last first, from just behind the camera; `park(g)` takes `g`
/// off the list.
template <class Park>
void ParkAll(std::vector<Ref<GameObject>>& onRoad, Park park) {
  while (!onRoad.empty()) {
    GameObject* g = onRoad.back().get();
    if (!g) {
      onRoad.pop_back();
      continue;
    }
    SetZ(g, kClearedZ);
    park(g);
  }
}

inline void SetAnimators(GameObject* hero, bool on) {
  if (!hero) return;
  for (int i = 0; i < 2; ++i)
    if (Transform* c = hero->transform().GetChild(i))
      if (Animator* a = c->gameObject().GetComponent<Animator>()) a->enabled = on;
}
inline void SetAnchored(GameObject* g, Vector2 p) {
  if (!g) return;
  if (RectTransform* rt = g->GetComponent<RectTransform>()) rt->setAnchoredPosition(p);
}

}  // namespace world
