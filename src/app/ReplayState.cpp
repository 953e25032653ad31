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

const char* const kPartNames[kStateParts] = {"clock", "random", "score", "hero", "road"};

namespace {
/// FNV-1a over the exact bits of what it is given.
class Hash {
public:
  template <class T>
  Hash& Add(const T& v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) h_ = (h_ ^ b) * 16777619u;
    return *this;
  }
  Hash& Add(const Transform& t) { return Add(t.localPosition()).Add(t.localRotation()).Add(t.localScale()); }
  uint32_t value() const { return h_; }

private:
  uint32_t h_ = 2166136261u;
};

HUD* FindHud() { return static_cast<HUD*>(FindFirstComponent(TypeOf<HUD>())); }
}  // namespace

StateHash HashState(Scene& scene, uint32_t frame) {
  StateHash s;
  s.frame = frame;
  const Time::State& t = Time::state();
  s.parts[0] = Hash().Add(frame).Add(t.time).Add(t.timeScale).Add(t.time - t.levelStart).value();
  s.parts[1] = Hash().Add(Random::Gameplay().draws()).value();
  Hash score;
  if (const HUD* hud = FindHud())
    score.Add(hud->scorenew).Add(hud->ctime).Add(hud->GameOver).Add(hud->Busted).Add(hud->Paused)
        .Add(hud->Level1Up).Add(hud->Level2Up).Add(hud->Level3Up).Add(hud->Level3Down).Add(hud->Level4Up)
        .Add(hud->WantedLevel);
  Hash hero;
  if (const auto* world = static_cast<World*>(FindFirstComponent(TypeOf<World>()))) {
    score.Add(world->speed).Add(world->state);
    if (GameObject* h = world->Hero.get()) {
      hero.Add(h->transform()).Add(h->activeSelf());
      if (const Rigidbody* body = h->GetComponent<Rigidbody>()) hero.Add(body->velocity());
    }
  }
  s.parts[2] = score.value();
  s.parts[3] = hero.value();
  Hash road;
  for (const auto& o : scene.objects()) {
    if (!o->alive() || (!o->GetComponent<Rigidbody>() && !o->GetComponent<Collider>())) continue;
    road.Add(o->activeInHierarchy()).Add(o->transform());
  }
  s.parts[4] = road.value();
  return s;
}

RunEnd ReadRunEnd() {
  const HUD* hud = FindHud();
  if (!hud) return {};
  return {hud->scorenew, hud->GameOver};
}

}  // namespace replay
