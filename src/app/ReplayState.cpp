/*
 * Reduces the running game to five 32-bit hashes and reads its score and end flag. Recorder and
 * player both call Find after a scene has loaded and Hash on the same frame numbers, so equal runs
 * give equal values. Floats are hashed by their bits, so the smallest drift counts as a
 * difference. Changing what is added, or its order, changes the hashes and breaks comparison with
 * stored replays.
 */
#include "app/ReplayState.h"

#include <bit>
#include <cstring>

#include "app/ConsolePath.h"
#include "hud/HUD.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "run/World.h"

namespace replay {

// The order is that of the parts filled in Hash; the player picks names by the same index.
const char* const kPartNames[kStateParts] = {"clock", "random", "score", "hero", "road"};

namespace {
/// FNV-1a over the exact bits of what it is given.
class Fnv {
public:
  // Takes the raw bytes, so T must be trivially copyable, and padding inside it would bring in
  // undefined values.
  template <class T>
  Fnv& Add(const T& v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 16777619u;
    return *this;
  }
  Fnv& Add(const Transform& t) { return Add(t.localPosition()).Add(t.localRotation()).Add(t.localScale()); }
  uint32_t value() const { return h_; }

private:
  uint32_t h_ = 2166136261u;
};

}  // namespace

// A component that is not found leaves its reference empty; Hash then skips its fields and End
// reports score 0, not over.
void RunView::Find() {
  hud_ = FindFirstComponent(TypeOf<HUD>());
  world_ = FindFirstComponent(TypeOf<World>());
}

StateHash RunView::Hash(Scene& scene, uint32_t frame) const {
  StateHash s;
  s.frame = frame;
  const Time::State& t = Time::state();
  s.parts[0] = Fnv().Add(frame).Add(t.time).Add(t.timeScale).Add(t.time - t.levelStart).value();
  // The number of draws stands for the generator: with the same seed, one draw more or fewer shows
  // here even before it moves anything.
  s.parts[1] = Fnv().Add(Random::Gameplay().draws()).value();
  Fnv score;
  if (const auto* hud = static_cast<const HUD*>(hud_.get()))
    score.Add(hud->scorenew).Add(hud->ctime).Add(hud->GameOver).Add(hud->Busted).Add(hud->Paused)
        .Add(hud->Level1Up).Add(hud->Level2Up).Add(hud->Level3Up).Add(hud->Level3Down).Add(hud->Level4Up)
        .Add(hud->WantedLevel);
  Fnv hero;
  if (const auto* world = static_cast<const World*>(world_.get())) {
    score.Add(world->speed).Add(world->state);
    if (GameObject* h = world->Hero.get()) {
      hero.Add(h->transform()).Add(h->activeSelf());
      if (const Rigidbody* body = h->GetComponent<Rigidbody>()) hero.Add(body->velocity());
    }
  }
  s.parts[2] = score.value();
  s.parts[3] = hero.value();
  Fnv road;
  // The hash depends on the order of the scene's list, so objects created in another order differ
  // even at equal poses.
  for (const auto& o : scene.objects()) {
    if (!o->alive() || (!o->GetComponent<Rigidbody>() && !o->GetComponent<Collider>())) continue;
    road.Add(o->activeInHierarchy()).Add(o->transform());
  }
  s.parts[4] = road.value();
  return s;
}

RunEnd RunView::End() const {
  const auto* hud = static_cast<const HUD*>(hud_.get());
  if (!hud) return {};
  return {hud->scorenew, hud->GameOver};
}

}  // namespace replay
