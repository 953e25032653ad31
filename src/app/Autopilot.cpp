#include "app/Autopilot.h"

#include <cmath>

#include "app/ConsolePath.h"
#include "engine/DevHooks.h"
#include "platform/Describe.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/Ui.h"

namespace {

Value Field(Component* c, std::string_view name) {
  if (!c) return Value();
  const FieldInfo* f = c->type()->FindField(name);
  return f ? f->get(static_cast<void*>(c)) : Value();
}

Component* First(const char* cls) {
  const TypeInfo* t = Registry::Get().Find(cls);
  return t ? FindFirstComponent(t) : nullptr;
}

template <class Fn>
void ForEachObject(const Value& list, Fn&& fn) {
  if (list.kind() != Kind::List) return;
  const ListRef l = list.asList();
  const size_t n = l.ops->size(l.list);
  for (size_t i = 0; i < n; ++i)
    if (GameObject* go = l.ops->get(l.list, i).asObject()) fn(*go);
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

void Autopilot::SceneLoaded(Scene&) {
  cooldown_ = 45;
  things_.reserve(64);  // room for a crowded road, so that driving allocates nothing
  world_ = First("World");
  hud_ = First("HUD");
  chase_ = First("PoliceChaseScript");
  coins_ = First("CoinGenerator");
  votes_ = First("VoteGenerator");
}

void Autopilot::BeginFrame(Scene& scene) {
  if (!enabled) return;
  if (scene.index != lastScene_) {
    lastScene_ = scene.index;
    ++stats.scenesVisited;
    SceneLoaded(scene);
  }
  ++stats.framesDriven;
  Input::state().sensorTilt = false;  // the autopilot steers as it means to, untouched by the player's tuning
  Component* world = world_.get();
  Component* hud = hud_.get();
  const bool over = Field(hud, "GameOver").asBool();
  if (world && Field(world, "isStarted").asBool() && !over) Steer(scene, *world);
  else Input::state().acceleration = {0, -1, 0};
  if (Field(world, "GameLevelWin").asBool() && !over && cooldown_ == 0) {
    ++stats.levelsWon;
    cooldown_ = 400;  // count a won level once
  }
  WorkMenus(scene);
}

float Autopilot::ScoreLane(float x, float heroX, float heroZ) const {
  float cost = 0.4f * std::fabs(x - heroX) + 0.05f * std::fabs(x);
  for (const Thing& t : things_) {
    const float dz = t.position.z - heroZ;
    if (dz < -1.5f || dz > 24.f) continue;
    const float reach = t.halfWidth + 0.55f;
    if (t.weight > 0) {
      if (std::fabs(x - t.position.x) < reach + 0.25f) cost += t.weight * 100.f / (1.f + std::max(0.f, dz));
      // Crossing its lane on the way there is as bad when it is close.
      if (dz < 5.f && t.position.x > std::min(x, heroX) - reach && t.position.x < std::max(x, heroX) + reach)
        cost += t.weight * 30.f / (1.f + std::max(0.f, dz));
    } else if (std::fabs(x - t.position.x) < 0.5f && dz > 0) {
      cost += t.weight * 6.f / (1.f + dz * 0.3f);
    }
  }
  return cost;
}

void Autopilot::Steer(Scene& scene, Component& world) {
  GameObject* hero = Field(&world, "Hero").asObject();
  if (!hero) return;
  const Vector3 hp = hero->transform().position();
  const int s = scene.index;
  const bool carsFatal = s == 7 || s == 9;
  things_.clear();
  ForEachObject(Field(&world, "ItemsOnRoad"), [&](GameObject& o) { things_.push_back({o.transform().position(), 0.7f, 3}); });
  ForEachObject(Field(&world, "VehiclesOnRoad"),
                [&](GameObject& o) { things_.push_back({o.transform().position(), 0.65f, carsFatal ? 3.f : 1.5f}); });
  ForEachObject(Field(&world, "ConvoysOnRoad"), [&](GameObject& o) { things_.push_back({o.transform().position(), 0.7f, 2}); });
  ForEachObject(Field(&world, "LifesOnRoad"), [&](GameObject& o) { things_.push_back({o.transform().position(), 0.3f, -2}); });
  ForEachObject(Field(chase_.get(), "ObstaclesOnRoad"),
                [&](GameObject& o) { things_.push_back({o.transform().position(), 0.7f, 3}); });
  for (Component* gen : {coins_.get(), votes_.get()})
    ForEachObject(Field(gen, "CoinsOnRoad"), [&](GameObject& o) {
      const Vector3 p = o.transform().position();
      if (p.x > 5) return;  // already picked up and moved aside
      const bool wanted = s == 7 ? o.tag == "Vote" : (s == 9 ? o.tag == "Fuel" : true);
      things_.push_back({p, 0.3f, wanted ? -1.f : 1.f});
    });

  // Best lane, with a little hysteresis so that the car does not dither between equal lanes.
  float best = target_, bestCost = ScoreLane(target_, hp.x, hp.z) - 0.3f;
  for (int i = 0; i <= 24; ++i) {
    const float x = -1.8f + 0.15f * float(i);
    const float c = ScoreLane(x, hp.x, hp.z);
    if (c < bestCost) { bestCost = c; best = x; }
  }
  target_ = best;

  // The controller adds a smoothed step to its look target every frame: steer that look target.
  float lookX = hp.x;
  for (const char* cls : {"HeroController", "TaxiHeroController"}) {
    const Value v = Field(hero->GetComponent(Registry::Get().Find(cls)), "HeroLookTarget");
    if (v.kind() == Kind::Vec3) lookX = v.asVec3().x;
  }
  const float dt = std::max(Time::deltaTime(), 1e-3f);
  const float step = math::Clamp((target_ - lookX) * 0.3f, -0.09f, 0.09f);
  float a = math::Clamp(step / (5.f * dt), -1.f, 1.f);
  if (std::fabs(a) < 0.01f) a = 0;
  Input::state().acceleration = {a, -std::sqrt(std::max(0.f, 1.f - a * a)), 0};
}

void Autopilot::WorkMenus(Scene& scene) {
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
  // Looking for a button to press is a walk over the scene: a few times a second is enough.
  cooldown_ = 10;
  for (const char* method : kPreferredButtons)
    if (TapButtonFor(method)) {
      cooldown_ = 40;
      return;
    }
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
    Tap(centre);
    return true;
  }
  return false;
}

void Autopilot::Tap(Vector2 screen) {
  Input::State& in = Input::state();
  in.pointer = screen;
  in.events.push_back({Input::PointerEvent::Down, screen});
  in.events.push_back({Input::PointerEvent::Up, screen});
  ++stats.taps;
}
