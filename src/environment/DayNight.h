/*
 * Declares two components that work as a pair, and the conversion that lets their light references
 * be described as fields. DayNightChange owns the clock and alters the light on its own object;
 * DayNightCycle is given that light, finds the clock through it and reacts to its intensity. The
 * conversion stands before both classes so that it is known wherever their fields are described.
 */
#pragma once
/// The day cycle (dawn, day, dusk, night) with sky, ambient light, fog and sun intensity, and the street
/// lights that follow the sun.
#include <vector>

#include "platform/Describe.h"

#include "platform/Rendering.h"

class HUD;

/// A light's own `type` field hides Component::type(), which the generic component reference reads; this
/// one goes through the component base.
template <>
struct FieldTraits<Ref<Light>> {
  static FieldType Type() { return {Kind::Component, &typeid(Light)}; }
  // An empty reference becomes an empty value, which From turns back into an empty reference.
  static Value To(const Ref<Light>& r) {
    Component* c = r.get();
    return c ? Value(InstanceRef{c, c->type(), c->handle()}) : Value();
  }
  // Accepts nothing, a game object or a component. A game object without a Light gives an empty
  // reference and still counts as success.
  static bool From(const Value& v, Ref<Light>& out) {
    if (v.isNone()) { out = nullptr; return true; }
    if (v.kind() == Kind::Object) {
      GameObject* go = v.asObject();
      out = go ? go->GetComponent<Light>() : nullptr;
      return true;
    }
    if (v.kind() != Kind::Component) return false;
    Component* c = static_cast<Component*>(Object::Resolve(v.asInstance().handle));
    out = dynamic_cast<Light*>(c);
    // A handle that no longer resolves counts as an empty reference; only a live component of
    // another type is refused, and by then the target has been cleared.
    return c == nullptr || out.get() != nullptr;
  }
};

class DayNightChange : public Component {
public:
  bool paused = false;
  float dayCycleLength = 120;
  float currentCycleTime = 0;
  // The starting phase, equal to Day below; with the clock at 0 the first change is therefore to
  // dusk.
  int currentPhase = 2;
  float hoursPerDay = 24, dawnTimeOffset = 3;
  Color fullLight = Color::Bytes(253, 248, 223);
  Color fullDark = Color::Bytes(32, 28, 46);
  const Material* dawnDuskSkybox = nullptr;
  const Material* daySkybox = nullptr;
  const Material* nightSkybox = nullptr;
  Color dawnDuskFog = Color::Bytes(133, 124, 102);
  Color dayFog = Color::Bytes(180, 208, 209);
  Color nightFog = Color::Bytes(12, 15, 91);

  float dawnTime = 0, dayTime = 0, duskTime = 0, nightTime = 0, quarterDay = 0;
  // The sun's full intensity as read by Initialize; dawn and dusk scale it by a factor from 0 to
  // 1.
  float lightIntensity = 0;
  int Night = 0, Dawn = 1, Day = 2, Dusk = 3;

  void Initialize();
  void SetDawn();
  void SetDay();
  void SetDusk();
  void SetNight();
  void Start() override { Initialize(); }
  void Update() override;
  static void Reflect(TypeBuilder<DayNightChange>& t);

private:
  void UpdateDaylight();
  void UpdateFog();
  // Looked up by Initialize; when the object has no light, sky, ambient light and fog still
  // change.
  Ref<Light> light_;
};

class DayNightCycle : public Component {
public:
  // In high performance mode nightfall enables these lights; otherwise it activates the objects in
  // LightsGO.
  std::vector<Ref<Light>> Lights;
  std::vector<Ref<GameObject>> LightsGO;
  Ref<Light> MainLight;
  bool HighPerformanceMode = false;
  Ref<Camera> cam;

  Ref<HUD> HudScript;
  Ref<DayNightChange> DNC;
  bool isNight = false;

  bool isNightTime() const { return isNight; }
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<DayNightCycle>& t);
};
