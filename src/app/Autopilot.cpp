#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "collectibles/CoinGenerator.h"
#include "engine/DevHooks.h"
#include "engine/gui/GuiPass.h"
#include "hud/HUD.h"
#include "hud/HighScoreEntry.h"
#include "platform/Describe.h"
#include "platform/Input.h"
#include "platform/Messages.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "run/PoliceChaseScript.h"
#include "run/World.h"
#include "vehicle/HeroController.h"

namespace {

template <class Fn>
void ForEachObject(const std::vector<Ref<GameObject>>& list, Fn&& fn) {
  for (const Ref<GameObject>& ref : list)
    if (GameObject* go = ref.get()) fn(*go);
}

/// Buttons to press, best first, in the menus, intros and on the end panels of a run.
constexpr const char* kPreferredButtons[] = {
    "ControlsScreen.CloseHelp",         "AdScript.ShowRewardedAd",       "HUD.ContinueTo2ndLevel",
    "HUD.ContinueTo3rdLevel",           "HUD.ContinueGameToAmbulanceMode", "HUD.ShowGameCompleteScreen",
    "HUD.ResumeGame",                   "HUD.RetryGame",                 "NewMenuScript.LoadGame",
    "NewMenuScript.PlayGame",           "NewMenuScript.CloseNewGameConfirmationBox", "NewMenuScript.CancelExitGame",
    "ModeSelectScript.LoadAutoLevel",   "Level2ModeSelect.LoadTaxiLevel", "Level3ModeSelectScript.LoadPoliticianLevel",
    "Level4ModeSelect.LoadAmbulanceLevel", "LevelCompleteScript.GotoLevel1",
};

}  // namespace

void Autopilot::SceneLoaded(Scene& scene) {
  cooldown_ = 45;
  framesToPlan_ = 0;
  // Room for a crowded road, so that driving allocates nothing.
  things_.reserve(96);
  seen_.reserve(96);
  ahead_.reserve(96);
  seen_.clear();
  things_.clear();
  world_ = nullptr;
  hud_ = nullptr;
  chase_ = nullptr;
  nameBox_ = nullptr;
  generators_.clear();
  controlled_ = nullptr;
  controller_ = nullptr;
  for (const auto& o : scene.objects()) {
    if (!o->alive()) continue;
    if (World* w = o->GetComponent<World>(); w && !world_) world_ = w;
    if (HUD* h = o->GetComponent<HUD>(); h && !hud_) hud_ = h;
    if (auto* c = o->GetComponent<PoliceChaseScript>(); c && !chase_) chase_ = c;
    if (auto* b = o->GetComponent<HighScoreEntry>(); b && !nameBox_) nameBox_ = b;
    for (const auto& c : o->components())
      if (auto* g = dynamic_cast<GeneratorBase*>(c.get())) generators_.emplace_back(g);
  }
}

void Autopilot::WriteInput(Scene& scene) {
  if (!enabled) return;
  if (scene.index != lastScene_) {
    lastScene_ = scene.index;
    ++stats.scenesVisited;
    SceneLoaded(scene);
  }
  ++stats.framesDriven;
  Input::state().sensorTilt = false;  // the autopilot steers as it means to, untouched by the player's tuning
  World* world = world_.get();
  const HUD* hud = hud_.get();
  const bool over = hud && hud->GameOver;
  const bool driving = world && world->isStarted && !over;
  if (driving) Steer(scene, *world);
  else Input::state().acceleration = {0, -1, 0};
  if (world && world->GameLevelWin && !over && cooldown_ == 0) {
    ++stats.levelsWon;
    cooldown_ = 400;  // count a won level once
  }
  WorkMenus(scene, driving && !(hud && hud->Paused));
}

namespace {

/// x and z of `v` turned by `q`: the arithmetic of the full rotation, without the height nobody reads.
Vector2 RotatedXZ(const Quaternion& q, const Vector3& v) {
  const Vector3 uv(q.y * v.z - v.y * q.z, q.z * v.x - v.z * q.x, q.x * v.y - v.x * q.y);
  const float uuvX = q.y * uv.z - uv.y * q.z, uuvZ = q.x * uv.y - uv.x * q.y;
  return {v.x + ((uv.x * q.w) + uuvX) * 2.f, v.z + ((uv.z * q.w) + uuvZ) * 2.f};
}

/// The half size of an object's box (`s`) and how it is turned (`r`); false when it has no box.
bool BoxOf(const GameObject& o, Vector3& s, Quaternion& r) {
  const BoxCollider* box = o.GetComponent<BoxCollider>();
  if (!box) return false;
  const Transform& t = o.transform();
  s = glm::abs(box->size * t.lossyScale()) * 0.5f;
  r = t.rotation();
  return true;
}

/// Half width (x) and half length (z) on the road of a box of half size `s` turned by `r`.
Vector2 HalfOnRoad(const Vector3& s, const Quaternion& r) {
  const Vector2 ax = RotatedXZ(r, {s.x, 0, 0}), ay = RotatedXZ(r, {0, s.y, 0}), az = RotatedXZ(r, {0, 0, s.z});
  return {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y)};
}

/// No more than the half length on the road of a box of half size `s` turned by `r`, without turning it:
/// turning keeps lengths (up to rounding) when `r` is a unit, and grows them at most 1 + 3|r|² otherwise.
float HalfLengthBound(const Vector3& s, const Quaternion& r) {
  const float norm = glm::dot(r, r), grow = std::fabs(norm - 1) < 1e-3f ? 1.01f : 1 + 3 * norm;
  return (s.x + s.y + s.z) * grow + 1e-3f;
}

bool BoxHalf(const GameObject& o, Vector2& half) {
  Vector3 s;
  Quaternion r;
  if (!BoxOf(o, s, r)) return false;
  half = HalfOnRoad(s, r);
  return true;
}

/// The frames [first, last] within the horizon in which something at `dz` ahead, closing by `vz` a frame,
/// overlaps the car along the road (within `reach`); false when it never does.
bool AlongsideFrames(float dz, float vz, float reach, int horizon, int& first, int& last) {
  float a = 0, b = float(horizon);
  if (std::fabs(vz) < 1e-4f) {
    if (std::fabs(dz) >= reach) return false;
  } else {
    a = (-reach - dz) / vz;
    b = (reach - dz) / vz;
    if (a > b) std::swap(a, b);
  }
  a = std::max(a, 0.f);
  b = std::min(b, float(horizon));
  if (a > b) return false;
  first = int(std::ceil(a));
  last = int(std::floor(b));
  return first <= last;
}

}  // namespace

void Autopilot::Add(const GameObject& o, float weight, bool steers, bool pickup) {
  const Vector3 p = o.transform().position();
  if (p.x > 5 || p.x < -5) return;  // parked beside the road
  RoadThing t{&o, p, Vector2(0, -0.3f), Vector2(0.3f, 0.3f), weight, 0, 0, 0};
  t.steers = steers;
  t.pickup = pickup;
  // The road's lists keep their order from frame to frame: look on from where the last one was found.
  for (size_t i = 0, n = seen_.size(), at = seenNext_; i < n; ++i, at = at + 1 < n ? at + 1 : 0) {
    const RoadThing& was = seen_[at];
    if (was.object != &o) continue;
    seenNext_ = at + 1 < n ? at + 1 : 0;
    const Vector2 moved(p.x - was.position.x, p.z - was.position.z);
    if (std::fabs(moved.x) < 0.5f && std::fabs(moved.y) < 1.5f) {  // not put back on the road
      t.velocity = moved;
      t.followed = true;
      // It closed 30 % of its gap to its look point: where that point is, and how far it moved since.
      const float look = was.position.x + moved.x / 0.3f;
      t.lookAhead = look - p.x;
      if (was.followed) t.lookStep = look - (was.position.x + was.lookAhead);
    }
    break;
  }
  things_.push_back(t);
}

void Autopilot::Prepare(float heroZ) {
  ahead_.clear();
  constexpr int kHorizon = AutopilotPlans::kHorizon;
  for (RoadThing t : things_) {
    if (t.weight == 0) continue;
    const float dz = t.position.z - heroZ;
    if (t.pickup) {
      // A pickup is taken within a fixed reach across the road, its box aside: the wanted ones surely, the
      // others whenever they might be.
      t.reach = t.weight < 0 ? 0.42f : 0.8f;
      if (AlongsideFrames(dz, t.velocity.y, 1.3f, kHorizon, t.first, t.last)) ahead_.push_back(t);
      continue;
    }
    Vector3 s;
    Quaternion r;
    if (BoxOf(*t.object, s, r)) {
      // Turning the box is the dear part: first make sure that even its longest turn could come alongside.
      if (!AlongsideFrames(dz, t.velocity.y, HalfLengthBound(s, r) + heroHalf_.y + 0.2f, kHorizon, t.first, t.last))
        continue;
      t.half = HalfOnRoad(s, r);
    } else {
      t.half = {0.6f, 0.6f};
    }
    t.reach = t.half.x + heroHalf_.x + 0.12f;
    if (AlongsideFrames(dz, t.velocity.y, t.half.y + heroHalf_.y + 0.2f, kHorizon, t.first, t.last)) ahead_.push_back(t);
  }
  std::sort(ahead_.begin(), ahead_.end(), [](const RoadThing& a, const RoadThing& b) { return a.first < b.first; });
}

void Autopilot::Steer(Scene& scene, World& world) {
  GameObject* hero = world.Hero.get();
  if (!hero) return;
  const Vector3 hp = hero->transform().position();
  const int s = scene.index;
  const bool carsFatal = s == 7 || s == 9;
  std::swap(seen_, things_);
  things_.clear();
  seenNext_ = 0;
  ForEachObject(world.ItemsOnRoad, [&](GameObject& o) { Add(o, 3); });
  ForEachObject(world.VehiclesOnRoad, [&](GameObject& o) { Add(o, carsFatal ? 3.f : 1.5f, true); });
  ForEachObject(world.ConvoysOnRoad, [&](GameObject& o) { Add(o, 2); });
  ForEachObject(world.LifesOnRoad, [&](GameObject& o) { Add(o, -2, false, true); });
  if (const PoliceChaseScript* chase = chase_.get()) ForEachObject(chase->ObstaclesOnRoad, [&](GameObject& o) { Add(o, 3); });
  for (const Ref<GeneratorBase>& ref : generators_)
    if (const GeneratorBase* generator = ref.get())
      ForEachObject(generator->CoinsOnRoad, [&](GameObject& o) {
        const bool wanted = s == 7 ? o.tag == "Vote" : (s == 9 ? o.tag == "Fuel" : true);
        Add(o, wanted ? -1.f : 0.5f, false, true);
      });

  // The controller adds a smoothed step to its look target every frame: steer that look target.
  if (hero != controlled_.get()) {
    controlled_ = hero;
    controller_ = hero->GetComponent<HeroBase>();
  }
  float lookX = hp.x, left = -1.6f, right = 1.6f, response = 5;
  if (const HeroBase* controller = controller_.get()) {
    lookX = controller->HeroLookTarget.x;
    left = controller->LeftLimit;
    right = controller->RightLimit;
    response = float(controller->tiltResponse);
  }
  const float dt = std::max(Time::deltaTime(), 1e-3f), maxStep = response * dt;
  // The road is read every frame, for how things move; a plan lasts a few frames: it is worked out for
  // many more, and the car reacts a frame later at most.
  if (framesToPlan_-- == 0) {
    framesToPlan_ = kFramesPerPlan - 1;
    if (!BoxHalf(*hero, heroHalf_)) heroHalf_ = {0.5f, 1};
    plans_.SetLanes(left, right);
    Prepare(hp.z);
    int horizon = 0;
    for (const RoadThing& t : ahead_) horizon = std::max(horizon, t.last);
    plans_.Plan(hp.x, lookX, maxStep, horizon);
    const int best = plans_.Cheapest(ahead_, target_);
    target_ = plans_.Lane(best);
    hold_ = plans_.Holds(best);
  }

  const float step = hold_ ? 0.f : math::Clamp((target_ - lookX) * 0.3f, -maxStep, maxStep);
  float a = math::Clamp(step / (response * dt), -1.f, 1.f);
  if (std::fabs(a) < 0.01f) a = 0;
  Input::state().acceleration = {a, -std::sqrt(std::max(0.f, 1.f - a * a)), 0};
}

void Autopilot::WorkMenus(Scene& scene, bool driving) {
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  // An advert or the leaderboard on screen: close it as a player would, after a moment.
  const DevHooks& hooks = DevHooks::Get();
  if (hooks.overlayOnScreen && hooks.overlayOnScreen()) {
    if (hooks.closeOverlay) hooks.closeOverlay();
    cooldown_ = 30;
    return;
  }
  // Looking for a button to press is a walk over the scene: a few times a second is enough, and none while
  // the run goes on (the pause button is the only one on screen then).
  if (driving) return;
  cooldown_ = 10;
  if (SkipNameBox()) {
    cooldown_ = 40;
    return;
  }
  for (const char* method : kPreferredButtons)
    if (TapButtonFor(method)) {
      cooldown_ = 40;
      return;
    }
}

bool Autopilot::SkipNameBox() {
  HighScoreEntry* box = nameBox_.get();
  if (!box || !box->asking) return false;
  Invoke(InstanceRef{static_cast<void*>(box), box->type(), box->handle()}, "Skip");
  ++stats.taps;
  return true;
}

bool Autopilot::TapButtonFor(const char* method) {
  const TypeInfo* bt = Registry::Get().Find("Button");
  if (!bt) return false;
  for (const auto& o : Scenes::Active().objects()) {
    if (!o->alive() || !o->activeInHierarchy()) continue;
    auto* button = dynamic_cast<Button*>(o->GetComponent(bt));
    if (!button || !button->interactable || !button->enabled) continue;
    bool matches = false;
    for (const UiCall& call : button->onClick) matches |= call.method == method;
    if (!matches) continue;
    // A panel that is still scaling in (its scale below the canvas's own) is not ready for a tap.
    Vector3 scale(1);
    for (const Transform* t = &o->transform(); t && !t->gameObject().GetComponent<Canvas>(); t = t->parent())
      scale *= t->localScale();
    if (scale.x < 0.99f || scale.y < 0.99f) continue;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) continue;
    Vector2 corners[4];
    rect->GetScreenCorners(corners);
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    if (!rect->ContainsScreenPoint(centre)) continue;
    // A dialog of the GUI drawn over the button takes the tap: answer it first (its last button), as a
    // player would.
    if (gui::TakesPressAt(centre)) {
      if (const std::optional<Rect> top = gui::LastButtonLaidOut())
        Tap({top->x + top->width * 0.5f, top->y + top->height * 0.5f});
      return true;
    }
    Tap(centre);
    return true;
  }
  return false;
}

void Autopilot::Tap(Vector2 screen) {
  Input::State& in = Input::state();
  in.pointer = screen;
  // Press and release are queued together, so the tap is complete within one frame's input.
  in.events.push_back({Input::PointerEvent::Down, screen});
  in.events.push_back({Input::PointerEvent::Up, screen});
  ++stats.taps;
}
