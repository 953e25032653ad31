#include "app/RunInvariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "collectibles/CoinGenerator.h"
#include "collectibles/Counters.h"
#include "hud/HUD.h"
#include "game/SceneTable.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "run/PoliceChaseScript.h"
#include "run/World.h"
#include "vehicle/HeroController.h"

namespace {

constexpr const char* kStateNames[] = {"STATE_EMPTY", "STATE_CARS", "STATE_BLOCKS", "STATE_CONVOY", "STATE_CHASE"};
/// Beside the road from here on: a parked object.
constexpr float kParkedX = 15.f;
/// Where the road's objects appear and where they are taken off again.
constexpr float kReleaseZ = 35.f, kConvoyReleaseZ = 50.f, kRecycleZ = -12.f;
/// Room for the frame a change shows up in, a release on the last tick of a state, a continue's frames.
constexpr float kSlackSeconds = 2.f;
/// Upright: the object's up axis within this many degrees of world up; on the road: y within the band
/// (the road's top is 0: blocks and spikes rest on it, chase obstacles ride at 0.3, traffic is released at
/// 0.43 and falls onto it; a swerving car, moved across by its transform, may dip up to a tenth into it).
constexpr float kUprightDegrees = 20.f;
constexpr float kRoadYMin = -0.15f, kRoadYMax = 0.5f;
constexpr int kPicksForCoverage = 11;
/// Across and along the road: what is this close to the player's vehicle is touching it.
const Vector3 kStrikeReach{1.5f, 0, 2.5f};
/// How long what the player struck may take to settle back onto the road (half a second).
constexpr long kStruckFrames = 30;

const Vector3 kYUp{0, 1, 0}, kZUp{0, 0, 1}, kNoPose{0, 0, 0};

std::string Format(const char* fmt, auto... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}
std::string At(Vector3 p) { return Format("(%.3f, %.3f, %.3f)", p.x, p.y, p.z); }
bool Parked(const GameObject* g) { return std::fabs(g->transform().position().x) >= kParkedX; }
const char* StateName(int s) { return s >= 0 && s < 5 ? kStateNames[s] : "an unknown state"; }

/// The up axis of a road object at rest: traffic and road blocks are stood up from meshes built z-up.
Vector3 ObstacleUp(const GameObject& g) {
  if (g.name == "RoadBlock") return kZUp;
  if (g.name == "Spike") return kYUp;
  return kNoPose;
}

}  // namespace

// ---- switching on and off ----

void RunInvariants::Start() {
  checking_ = true;
  breach_.clear();
  records_ = {};
  SceneLoaded(Engine::Get().scene());
}

std::string RunInvariants::Stop(std::string& summary) {
  checking_ = false;
  summary.clear();
  std::string missing;
  const int scenes[] = {scene::kAutoMode, scene::kTaxiMode, scene::kPoliticianMode, scene::kAmbulanceMode};
  for (size_t i = 0; i < records_.size(); ++i) {
    const SceneRecord& r = records_[i];
    if (r.frames == 0) continue;
    const auto& v = r.visits;
    summary += Format("check run: scene %d: %ld frames, %.0f s of live road; states cars %d, blocks %d, convoy %d, "
                      "chase %d (%d picks); convoys %d in, %d out; pauses %d\n",
                      scenes[i], r.frames, r.liveSeconds, v[kCars], v[kBlocks], v[kConvoy], v[kChase], r.picks,
                      r.convoysIn, r.convoysOut, r.pauses);
    // The road picks cars or blocks at even odds each time a state ends on an empty road: after enough
    // picks both must have come up (all picks alike has odds of one in a thousand).
    if (r.picks < kPicksForCoverage) continue;
    for (int s : {int(kCars), int(kBlocks)})
      if (v[s] == 0)
        missing += Format("%sscene %d: %d picks of the next road state never gave %s", missing.empty() ? "" : "; ",
                          scenes[i], r.picks, StateName(s));
  }
  return missing;
}

RunInvariants::SceneRecord* RunInvariants::Record() {
  switch (scene_) {
    case scene::kAutoMode: return &records_[0];
    case scene::kTaxiMode: return &records_[1];
    case scene::kPoliticianMode: return &records_[2];
    case scene::kAmbulanceMode: return &records_[3];
    default: return nullptr;
  }
}

bool RunInvariants::Breach(const std::string& what) {
  if (!breach_.empty()) return false;
  breach_ = Format("frame %ld seed %llu scene %d: ", Time::frameCount(), (unsigned long long)Random::seed(), scene_) + what;
  // Where the run stood, which is what most breaches turn on.
  const World* world = world_.get();
  const HUD* hud = hud_.get();
  if (!world || !hud) return false;
  std::string phase;
  auto flag = [&phase](bool on, const char* name) {
    if (on) phase += phase.empty() ? name : std::string(", ") + name;
  };
  flag(!world->isStarted, "not started");
  flag(hud->Paused, "paused");
  flag(world->isCrashedWithObstacle, "crashed");
  flag(hud->Busted, "busted");
  flag(hud->GameOver, "over");
  flag(world->GameLevelWin, "level won");
  flag(world->PoliceChaseStarted, "chased");
  breach_ += " [run: " + (phase.empty() ? std::string("live") : phase) + "]";
  return false;
}

// ---- the scene's run, looked up once ----

void RunInvariants::SceneLoaded(Scene& scene) {
  scene_ = scene.index;
  world_ = nullptr;
  hud_ = nullptr;
  chase_ = nullptr;
  generators_.clear();
  struck_.clear();
  coinMeter_ = {};
  voteMeter_ = {};
  if (!checking_ || !Record()) return;
  for (const auto& o : scene.objects()) {
    if (!o->alive()) continue;
    if (World* w = o->GetComponent<World>(); w && !world_) world_ = w;
    if (auto* c = o->GetComponent<PoliceChaseScript>(); c && !chase_) chase_ = c;
    for (const auto& c : o->components())
      if (auto* g = dynamic_cast<GeneratorBase*>(c.get())) generators_.emplace_back(g);
  }
  World* world = world_.get();
  if (!world) return;
  hud_ = world->HUDScript.get();
  GameObject* cam = MainCamera();
  auto meterOf = [](GameObject* bar) {
    Meter m;
    m.slider = bar ? bar->GetComponent<Slider>() : nullptr;
    if (m.slider) m.name = bar->name.c_str();
    return m;
  };
  if (CoinGUI* c = cam ? cam->GetComponent<CoinGUI>() : nullptr) coinMeter_ = meterOf(c->mana_bar);
  if (VoteGUI* v = cam ? cam->GetComponent<VoteGUI>() : nullptr) voteMeter_ = meterOf(v->mana_bar);
  // The taxi's mesh is built with its up along local −z (it rests at Euler (90, 0, 0)); the others y-up.
  heroUp_ = scene_ == scene::kTaxiMode ? Vector3(0, 0, -1) : kYUp;
  SceneRecord& rec = *Record();
  rec.hasConvoy = scene_ != scene::kPoliticianMode && world->ConvoyProbability > 0;

  // What the first checked frame is compared with.
  HUD* hud = hud_.get();
  state_ = world->state;
  stateTime_ = world->StateTime;
  periodSeconds_ = 0;
  if (state_ >= 0 && state_ < kStateCount) ++rec.visits[state_];
  convoyOut_ = false;
  pausedFrames_ = 0;
  wasLive_ = wasGameOver_ = false;
  stepsBefore_ = 0;
  if (hud) {
    wasLive_ = world->isStarted && !hud->Paused && !hud->GameOver;
    wasGameOver_ = hud->GameOver;
    stepsBefore_ = MeterSteps(*world, *hud);
    ctime_ = hud->ctime;
    score_ = hud->scorenew;
  }
  for (Meter* m : {&coinMeter_, &voteMeter_})
    if (Slider* s = m->slider.get()) m->last = s->value();
  RememberPickups();
}

// ---- every frame ----

void RunInvariants::EndFrame(Scene&) {
  if (!checking_ || !breach_.empty()) return;
  World* world = world_.get();
  HUD* hud = hud_.get();
  if (!world || !hud) return;
  SceneRecord& rec = *Record();
  ++rec.frames;
  const float dt = Time::deltaTime();
  // The road runs by its rules only while the run is on: not before the start, not paused or over, not after
  // a crash has stopped the player and not while a won level coasts to a stop.
  const bool live = world->isStarted && !hud->Paused && !hud->GameOver && world->HeroAccelerating && !world->GameLevelWin;
  if (live) rec.liveSeconds += dt;
  Gather(*world);
  CheckRoadState(*world, live, dt) && CheckConvoy(*world, live, dt) && CheckPoses(*world, *hud) && CheckPaused(*world, *hud) &&
      CheckScore(*world, *hud) && CheckMeters(*world, *hud);
  wasGameOver_ = hud->GameOver;
  RememberPickups();
}

void RunInvariants::Add(GameObject* g, const char* list, int index, Vector3 localUp) {
  if (!g) return;
  const Transform& t = g->transform();
  tracked_.push_back({g, list, index, localUp, t.position(), t.rotation()});
}

void RunInvariants::Gather(World& world) {
  tracked_.clear();
  auto addList = [this](const std::vector<Ref<GameObject>>& list, const char* name, auto upOf) {
    for (size_t i = 0; i < list.size(); ++i)
      if (GameObject* g = list[i].get()) Add(g, name, int(i), upOf(*g));
  };
  addList(world.VehiclesOnRoad, "World.VehiclesOnRoad", [](const GameObject&) { return kZUp; });
  addList(world.ItemsOnRoad, "World.ItemsOnRoad", ObstacleUp);
  addList(world.LifesOnRoad, "World.LifesOnRoad", [](const GameObject&) { return kNoPose; });
  if (PoliceChaseScript* chase = chase_.get()) addList(chase->ObstaclesOnRoad, "PoliceChaseScript.ObstaclesOnRoad", ObstacleUp);
  for (const auto& g : generators_)
    if (GeneratorBase* gen = g.get()) addList(gen->CoinsOnRoad, gen->type()->name.c_str(), [](const GameObject&) { return kNoPose; });
  // The convoy and the chasing police car wherever they are on the road, listed or not.
  struct Named {
    GameObject* g;
    const char* path;
  };
  for (const Named& n : {Named{world.Police, "World.Police"}, Named{world.Ambulance, "World.Ambulance"},
                         Named{world.Politician, "World.Politician"}, Named{world.PoliceChaseObject, "World.PoliceChaseObject"}})
    if (n.g && !Parked(n.g)) Add(n.g, n.path, -1, kYUp);
  for (GameObject* g : {world.CocconutOne.get(), world.CocconutTwo.get(), world.ShopOne.get(), world.ShopTwo.get()})
    Add(g, "roadside", -1, kNoPose);
  Add(world.Hero, "World.Hero", -1, heroUp_);
}

namespace {
/// A tracked object as the console names it: `World.VehiclesOnRoad[2] "Car"`.
std::string Describe(const auto& t) {
  const GameObject* g = t.object.get();
  const std::string where = t.index >= 0 ? Format("%s[%d]", t.list, t.index) : std::string(t.list);
  return Format("%s \"%s\"", where.c_str(), g ? g->name.c_str() : "?");
}
}  // namespace

float RunInvariants::StateBound(const World& world, int state) const {
  const float v = std::max(world.MinSpeed, 0.1f);
  const float carsClear = (kReleaseZ - kRecycleZ) / (2 * v);         // traffic at −2 × speed
  const float blocksClear = (kReleaseZ - kRecycleZ) / (6 * v);       // obstacles at −6 × speed
  const float convoyPass = (kConvoyReleaseZ - kRecycleZ) / (8 * v);  // the convoy at −8 × speed
  switch (state) {
    case kCars: return world.MaxVehicleTime + carsClear + kSlackSeconds;
    case kBlocks: return world.MaxBlockTime + blocksClear + kSlackSeconds;
    case kConvoy: return convoyPass + kSlackSeconds;
    // A chase period clears the traffic (or the convoy) it started with, releases obstacles for its time
    // (or what a convoy crash left of the previous state's), then waits for them to pass.
    case kChase:
      return std::max({world.MaxVehicleTime, world.MaxBlockTime, carsClear, convoyPass}) + blocksClear + kSlackSeconds;
    default: return 0;
  }
}

bool RunInvariants::CheckRoadState(World& world, bool live, float dt) {
  SceneRecord& rec = *Record();
  const int s = world.state;
  if (s < kCars || s > kChase) return Breach(Format("World.state is %d (%s): no road work runs in it", s, StateName(s)));
  if (s == kConvoy && !rec.hasConvoy) return Breach("World.state is STATE_CONVOY in a scene that has no convoy");
  // A new period: another state, or the same one with fresh timers.
  if (s != state_ || world.StateTime > stateTime_ + 1e-4f) {
    if (s == kChase && !world.PoliceChaseStarted)
      return Breach(Format("World.state entered STATE_CHASE from %s with no chase started", StateName(state_)));
    if (s == kConvoy && state_ != kCars && state_ != kBlocks)
      return Breach(Format("World.state entered STATE_CONVOY from %s", StateName(state_)));
    ++rec.visits[s];
    // A cars or blocks state that ends on an empty road picks cars or blocks next (or the convoy it rolled).
    if ((state_ == kCars || state_ == kBlocks) && (s == kCars || s == kBlocks)) ++rec.picks;
    periodSeconds_ = 0;
  }
  state_ = s;
  stateTime_ = world.StateTime;
  if (live) periodSeconds_ += dt;
  const float bound = StateBound(world, s);
  if (periodSeconds_ <= bound) return true;
  const GameObject* amb = world.Ambulance.get();
  return Breach(Format("World.state has been %s for %.2f s of live road (at most %.2f s): StateTime %.2f, "
                       "VehiclesOnRoad %zu, ItemsOnRoad %zu, ConvoysOnRoad %zu, ConvoyOnRoad %s, Ambulance at %s",
                       StateName(s), periodSeconds_, bound, world.StateTime, world.VehiclesOnRoad.size(),
                       world.ItemsOnRoad.size(), world.ConvoysOnRoad.size(), world.ConvoyOnRoad ? "true" : "false",
                       amb ? At(amb->transform().position()).c_str() : "-"));
}

bool RunInvariants::CheckConvoy(World& world, bool live, float dt) {
  SceneRecord& rec = *Record();
  GameObject* const vehicles[3] = {world.Police, world.Ambulance, world.Politician};
  const char* const names[3] = {"World.Police", "World.Ambulance", "World.Politician"};
  bool out = false;
  for (GameObject* v : vehicles) out |= v && !Parked(v);
  if (out && !convoyOut_) {
    ++rec.convoysIn;
    convoyOut_ = true;
    convoyCrashed_ = false;
    convoySeconds_ = 0;
    convoyPassed_ = {};
  }
  if (!convoyOut_) return true;
  // A crash while the convoy drives may knock it forward: it must still leave, not necessarily pass.
  convoyCrashed_ |= world.state == kChase;
  if (live) convoySeconds_ += dt;
  const float heroZ = world.Hero ? world.Hero->transform().position().z : 0.f;
  for (int i = 0; i < 3; ++i)
    if (vehicles[i] && vehicles[i]->transform().position().z < heroZ) convoyPassed_[i] = true;
  if (out) {
    const float bound = StateBound(world, kConvoy);  // the convoy state lasts as long as its pass
    if (convoySeconds_ <= bound) return true;
    std::string where;
    for (int i = 0; i < 3; ++i)
      if (vehicles[i]) where += Format(", %s at %s", names[i], At(vehicles[i]->transform().position()).c_str());
    return Breach(Format("the convoy has been on the road for %.2f s of live road (at most %.2f s)%s; World.state %s, "
                         "ConvoyOnRoad %s",
                         convoySeconds_, bound, where.c_str(), StateName(world.state), world.ConvoyOnRoad ? "true" : "false"));
  }
  // Every vehicle is beside the road again: parked, and (unless a crash intervened) after passing the player.
  convoyOut_ = false;
  ++rec.convoysOut;
  for (int i = 0; i < 3; ++i) {
    GameObject* v = vehicles[i];
    if (!v) continue;
    const Rigidbody* rb = v->GetComponent<Rigidbody>();
    if (rb && (!rb->isKinematic || glm::length(rb->velocity()) > 1e-4f))
      return Breach(Format("%s is beside the road at %s but not parked (kinematic %s, velocity %s)", names[i],
                           At(v->transform().position()).c_str(), rb->isKinematic ? "true" : "false",
                           At(rb->velocity()).c_str()));
    if (!convoyCrashed_ && !convoyPassed_[i])
      return Breach(Format("%s was parked at %s without passing the player (z %.2f)", names[i],
                           At(v->transform().position()).c_str(), heroZ));
  }
  return true;
}

bool RunInvariants::CheckPoses(const World& world, const HUD& hud) {
  const float minUp = std::cos(kUprightDegrees * math::kDegToRad);
  // A crash into an obstacle frees the player's vehicle to spin with the blow until the run goes on.
  const bool crashed = world.isCrashedWithObstacle || hud.GameOver || hud.Busted;
  for (const Tracked& t : tracked_) {
    if (t.localUp == kNoPose || Parked(t.object.get())) continue;
    if (crashed && t.object.get() == world.Hero.get()) continue;
    const Vector3 up = t.rotation * t.localUp;
    if (up.y < minUp) {
      const float angle = std::acos(math::Clamp(up.y, -1.f, 1.f)) * math::kRadToDeg;
      return Breach(Format("%s at %s is %.0f degrees off upright (its up axis points %s, Euler %s)", Describe(t).c_str(),
                           At(t.position).c_str(), angle, At(up).c_str(), At(math::EulerAngles(t.rotation)).c_str()));
    }
    // What the player's vehicle runs into is thrown about by the blow for a moment (the solver may press it
    // into the road): only what stands clear of the player must keep to the surface.
    const Vector3 hero = world.Hero ? world.Hero->transform().position() : Vector3(0, 0, -100);
    if (t.object.get() != world.Hero.get() && std::fabs(t.position.x - hero.x) < kStrikeReach.x &&
        std::fabs(t.position.z - hero.z) < kStrikeReach.z)
      Struck(t.object.get());
    if (!RecentlyStruck(t.object.get()) && (t.position.y < kRoadYMin || t.position.y > kRoadYMax))
      return Breach(Format("%s at %s is off the road surface (y %.2f … %.2f)", Describe(t).c_str(), At(t.position).c_str(),
                           kRoadYMin, kRoadYMax));
  }
  return true;
}

void RunInvariants::Struck(const GameObject* g) {
  for (auto& [object, frame] : struck_)
    if (object == g) {
      frame = Time::frameCount();
      return;
    }
  struck_.emplace_back(g, Time::frameCount());
}

bool RunInvariants::RecentlyStruck(const GameObject* g) const {
  for (const auto& [object, frame] : struck_)
    if (object == g) return Time::frameCount() - frame <= kStruckFrames;
  return false;
}

bool RunInvariants::CheckPaused(const World& world, const HUD& hud) {
  if (!hud.Paused || hud.GameOver || hud.gameOverTriggered) {
    pausedFrames_ = 0;
    return true;
  }
  if (++pausedFrames_ == 1) ++Record()->pauses;
  // The frame that pauses may still move what ticked before the flag went up: compare from the next one.
  if (pausedFrames_ == 2) frozen_ = tracked_;
  if (pausedFrames_ <= 2) return true;
  if (tracked_.size() != frozen_.size())
    return Breach(Format("the road's objects changed while paused: %zu, then %zu after %d paused frames", frozen_.size(),
                         tracked_.size(), pausedFrames_ - 2));
  // The taxi alone finishes its last steer while paused, closing in on its look target across the road.
  const TaxiHeroController* taxi = world.Hero ? world.Hero->GetComponent<TaxiHeroController>() : nullptr;
  for (size_t i = 0; i < tracked_.size(); ++i) {
    const Tracked& now = tracked_[i];
    Tracked& then = frozen_[i];
    if (now.object.get() != then.object.get())
      return Breach(Format("%s changed while paused (it was %s)", Describe(now).c_str(), Describe(then).c_str()));
    if (taxi && now.object.get() == world.Hero.get() && now.position.y == then.position.y &&
        now.position.z == then.position.z &&
        std::fabs(now.position.x - taxi->HeroLookTarget.x) <= std::fabs(then.position.x - taxi->HeroLookTarget.x) + 1e-5f)
      then.position = now.position;
    const bool moved = math::Distance(now.position, then.position) > 1e-4f;
    // Collectibles and the roadside spin in place by their animation, which a pause does not stop.
    const bool turned = now.localUp != kNoPose && 1.f - std::fabs(glm::dot(now.rotation, then.rotation)) > 1e-6f;
    if (moved || turned)
      return Breach(Format("%s %s while paused: %s, Euler %s, then %s, Euler %s after %d paused frames",
                           Describe(now).c_str(), moved ? "moved" : "turned", At(then.position).c_str(),
                           At(math::EulerAngles(then.rotation)).c_str(), At(now.position).c_str(),
                           At(math::EulerAngles(now.rotation)).c_str(), pausedFrames_ - 2));
  }
  return true;
}

bool RunInvariants::CheckScore(World& world, HUD& hud) {
  // `HUD` counts 0.1 a frame while the run has started and is neither paused nor over.
  const bool live = world.isStarted && !hud.Paused && !hud.GameOver;
  const float step = hud.ctime - ctime_;
  const float tolerance = 1e-3f + std::fabs(hud.ctime) * 2e-7f;
  const bool none = std::fabs(step) <= tolerance, one = std::fabs(step - 0.1f) <= tolerance;
  const char* flags = hud.GameOver ? "over" : hud.Paused ? "paused" : world.isStarted ? "live" : "not started";
  const float before = ctime_;
  const int scoreBefore = score_;
  ctime_ = hud.ctime;
  score_ = hud.scorenew;
  const bool wasLive = wasLive_;
  wasLive_ = live;
  if (wasLive && live && !one)
    return Breach(Format("HUD.ctime went from %.2f to %.2f in a live frame (0.1 a frame)", before, hud.ctime));
  if (!wasLive && !live && !none)
    return Breach(Format("HUD.ctime went from %.2f to %.2f while the run was %s", before, hud.ctime, flags));
  if (!none && !one) return Breach(Format("HUD.ctime went from %.2f to %.2f in one frame", before, hud.ctime));
  // A won level scales the score by the run's crashes once; nothing else may take points away.
  if (world.GameLevelWin) return true;
  if (hud.scorenew < scoreBefore)
    return Breach(Format("HUD.scorenew fell from %d to %d (the run was %s)", scoreBefore, hud.scorenew, flags));
  if (!wasLive && !live && hud.scorenew != scoreBefore)
    return Breach(Format("HUD.scorenew went from %d to %d while the run was %s", scoreBefore, hud.scorenew, flags));
  return true;
}

// ---- meters ----

void RunInvariants::RememberPickups() {
  unpicked_.clear();
  for (const auto& g : generators_)
    if (GeneratorBase* gen = g.get())
      for (const auto& item : gen->CoinsOnRoad)
        if (item && !Parked(item.get())) unpicked_.push_back(item.get());
}

int RunInvariants::CountPickups(const char* tag) {
  // A pickup moves the item beside the road and leaves it on the road list until it passes the player.
  int n = 0;
  for (const auto& g : generators_)
    if (GeneratorBase* gen = g.get())
      for (const auto& item : gen->CoinsOnRoad) {
        const GameObject* o = item.get();
        if (!o || !Parked(o) || (tag && o->tag != tag)) continue;
        n += std::find(unpicked_.begin(), unpicked_.end(), o) != unpicked_.end();
      }
  return n;
}

int RunInvariants::MeterSteps(const World& world, const HUD& hud) const {
  // Scene 9's generators step the distance and fuel meters in every frame their gate is open.
  int steps = 0;
  for (const auto& g : generators_) {
    GeneratorBase* gen = g.get();
    if (!gen || !gen->Level8Enabled) continue;
    steps += dynamic_cast<VoteGenerator*>(gen)
                 ? !hud.Paused
                 : world.isStarted && !hud.GameOver && !hud.Busted && !hud.Paused && !hud.Level4Up;
  }
  return steps;
}

bool RunInvariants::CheckMeters(World& world, HUD& hud) {
  const int stepsNow = MeterSteps(world, hud);
  const int stepsBefore = stepsBefore_;
  stepsBefore_ = stepsNow;
  // A continue refills scene 9's fuel and empties scene 7's danger meter.
  const bool continued = wasGameOver_ && !hud.GameOver;

  // What moves each meter in this scene: a step a frame, and a step a pickup of the tag (null: any tag).
  struct Rule {
    Meter* meter;
    int perFrame;
    const char* tag;
    int perPickup;
    bool resets;
    float reset;
  };
  Rule rules[2] = {{&coinMeter_, 0, nullptr, 1, false, 0}, {&voteMeter_, 0, nullptr, 0, false, 0}};
  switch (scene_) {
    case scene::kPoliticianMode:
      rules[0] = {&coinMeter_, 0, "Vote", 1, false, 0};
      rules[1] = {&voteMeter_, 0, "Coins", 3, true, 0};
      break;
    case scene::kAmbulanceMode:
      rules[0] = {&coinMeter_, 1, nullptr, 0, false, 0};
      rules[1] = {&voteMeter_, -1, "Fuel", 35, true, 1000};
      break;
    default: break;
  }
  for (const Rule& r : rules) {
    Slider* slider = r.meter->slider.get();
    if (!slider) continue;
    const float before = r.meter->last, now = slider->value();
    r.meter->last = now;
    const int pickups = r.perPickup ? CountPickups(r.tag) : 0;
    auto clamp = [slider](float v) { return math::Clamp(v, slider->minValue(), slider->maxValue()); };
    auto expect = [&](float base, int steps) { return clamp(clamp(base + float(r.perFrame * steps)) + float(r.perPickup * pickups)); };
    // A gate that opened or closed in this frame may or may not have stepped the meter yet.
    bool fits = false;
    for (int steps : {stepsBefore, stepsNow}) {
      fits |= std::fabs(now - expect(before, steps)) < 1e-3f;
      if (continued && r.resets) fits |= std::fabs(now - expect(r.reset, steps)) < 1e-3f || std::fabs(now - clamp(r.reset)) < 1e-3f;
    }
    if (fits) continue;
    const std::string kind = r.tag ? Format("\"%s\" ", r.tag) : std::string();
    return Breach(Format("@%s Slider.value went from %.0f to %.0f (expected %.0f: %d frame steps of %+d, %d %spickups of %+d%s)",
                         r.meter->name, before, now, expect(before, stepsNow), r.perFrame ? stepsNow : 0, r.perFrame,
                         pickups, kind.c_str(), r.perPickup, continued ? ", a continue" : ""));
  }
  return true;
}
