/*
 * Turns a day clock into sky, ambient light, sun strength and fog, and switches a set of other
 * lights on for the dark hours. DayNightChange steps through Dawn, Day, Dusk and Night: each
 * update picks the phase, applies light and fog for it, then advances the clock, using the phase
 * times that Initialize works out. DayNightCycle works from the result: it watches the intensity
 * of MainLight, and passes the HUD's pause on to the DayNightChange found on that light's object.
 */
#include "environment/DayNight.h"

#include <cmath>

#include "hud/HUD.h"
#include "game/SceneTable.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

// Splits the cycle into four equal phases: a dayCycleLength of 120 gives a quarter of 30 and
// phases starting at 0, 30, 60 and 90. A later change of the length needs another call to move
// them.
void DayNightChange::Initialize() {
  quarterDay = dayCycleLength * 0.25f;
  dawnTime = 0;
  dayTime = quarterDay;
  duskTime = 2 * quarterDay;
  nightTime = 3 * quarterDay;
  light_ = GetComponent<Light>();
  // The brightness found here is the full value that the fades scale, so this has to run while the
  // light is undimmed.
  if (Light* light = light_) lightIntensity = light->intensity;
  paused = false;
}

void DayNightChange::Update() {
  if (paused) return;
  // A phase is entered only from the one before it, so each setter runs once per change. Dawn also
  // needs the clock below dayTime, because at night it is already above dawnTime: with a cycle of
  // 120, a clock of 100 stays Night until it wraps.
  if (currentCycleTime > nightTime && currentPhase == Dusk) SetNight();
  else if (currentCycleTime > duskTime && currentPhase == Day) SetDusk();
  else if (currentCycleTime > dayTime && currentPhase == Dawn) SetDay();
  else if (currentCycleTime > dawnTime && currentCycleTime < dayTime && currentPhase == Night) SetDawn();
  UpdateDaylight();
  UpdateFog();
  // A cycle length of zero (or less) would make the clock meaningless; hold it at 0 then.
  const float t = currentCycleTime + Time::deltaTime();
  // The remainder carries over the wrap: 120.02 in a cycle of 120 becomes 0.02.
  currentCycleTime = dayCycleLength > 0 ? std::fmod(t, dayCycleLength) : 0.f;
}

// Only Dawn and Dusk fade; Day and Night keep the values their setters fixed. In a cycle of 120, a
// clock of 75 is halfway through Dusk, (75 - 60) / 30 = 0.5, so the sun has half its full
// intensity.
void DayNightChange::UpdateDaylight() {
  Light* light = light_;
  const float q = quarterDay > 0 ? quarterDay : 1.f;
  if (currentPhase == Dawn) {
    const float t = (currentCycleTime - dawnTime) / q;
    RenderSettings::setAmbientLight(math::Lerp(fullDark, fullLight, t));
    if (light) light->intensity = lightIntensity * t;
  } else if (currentPhase == Dusk) {
    const float t = (currentCycleTime - duskTime) / q;
    RenderSettings::setAmbientLight(math::Lerp(fullLight, fullDark, t));
    if (light) light->intensity = lightIntensity * (1 - t);
  }
  // One full turn per cycle, in every phase: a frame of 0.02 seconds in a cycle of 120 turns 0.06
  // degrees.
  if (dayCycleLength > 0) transform().Rotate({0, 1, 0}, 360.f * Time::deltaTime() / dayCycleLength, false);
}

// Unlike the ambient light, fog moves in all four phases. Each leg ends on the colour the next one
// starts from, so there is no jump at a phase change.
void DayNightChange::UpdateFog() {
  const float q = quarterDay > 0 ? quarterDay : 1.f;
  struct Leg {
    Color from, to;
    float start;
  } leg;
  if (currentPhase == Dawn) leg = {dawnDuskFog, dayFog, dawnTime};
  else if (currentPhase == Day) leg = {dayFog, dawnDuskFog, dayTime};
  else if (currentPhase == Dusk) leg = {dawnDuskFog, nightFog, duskTime};
  else if (currentPhase == Night) leg = {nightFog, dawnDuskFog, nightTime};
  else return;
  RenderSettings::setFogColor(math::Lerp(leg.from, leg.to, (currentCycleTime - leg.start) / q));
}

void DayNightChange::SetDawn() {
  RenderSettings::setSkybox(dawnDuskSkybox);
  // SetNight switched the light off; the dawn fade can only show once it is on again.
  if (Light* light = light_) light->enabled = true;
  currentPhase = Dawn;
}

// Fixes ambient light and sun at their full values, since the last dawn frame may have stopped
// short of them.
void DayNightChange::SetDay() {
  RenderSettings::setSkybox(daySkybox);
  RenderSettings::setAmbientLight(fullLight);
  if (Light* light = light_) light->intensity = lightIntensity;
  currentPhase = Day;
}

void DayNightChange::SetDusk() {
  RenderSettings::setSkybox(dawnDuskSkybox);
  currentPhase = Dusk;
}

void DayNightChange::SetNight() {
  RenderSettings::setSkybox(nightSkybox);
  RenderSettings::setAmbientLight(fullDark);
  // The intensity stays at the low value Dusk left, and that is what DayNightCycle goes on reading
  // through the night.
  if (Light* light = light_) light->enabled = false;
  currentPhase = Night;
}

void DayNightChange::Reflect(TypeBuilder<DayNightChange>& b) {
  b.field("paused", &DayNightChange::paused)
      .field("dayCycleLength", &DayNightChange::dayCycleLength)
      .field("currentCycleTime", &DayNightChange::currentCycleTime)
      .field("currentPhase", &DayNightChange::currentPhase)
      .field("hoursPerDay", &DayNightChange::hoursPerDay)
      .field("dawnTimeOffset", &DayNightChange::dawnTimeOffset)
      .field("fullLight", &DayNightChange::fullLight)
      .field("fullDark", &DayNightChange::fullDark)
      .field("dawnDuskSkybox", &DayNightChange::dawnDuskSkybox)
      .field("daySkybox", &DayNightChange::daySkybox)
      .field("nightSkybox", &DayNightChange::nightSkybox)
      .field("dawnDuskFog", &DayNightChange::dawnDuskFog)
      .field("dayFog", &DayNightChange::dayFog)
      .field("nightFog", &DayNightChange::nightFog)
      .field("dawnTime", &DayNightChange::dawnTime)
      .field("dayTime", &DayNightChange::dayTime)
      .field("duskTime", &DayNightChange::duskTime)
      .field("nightTime", &DayNightChange::nightTime)
      .field("quarterDay", &DayNightChange::quarterDay)
      .field("lightIntensity", &DayNightChange::lightIntensity)
      .field("Night", &DayNightChange::Night)
      .field("Dawn", &DayNightChange::Dawn)
      .field("Day", &DayNightChange::Day)
      .field("Dusk", &DayNightChange::Dusk)
      .op("Initialize", &DayNightChange::Initialize)
      .op("SetDawn", &DayNightChange::SetDawn)
      .op("SetDay", &DayNightChange::SetDay)
      .op("SetDusk", &DayNightChange::SetDusk)
      .op("SetNight", &DayNightChange::SetNight);
}

// ---------------------------------------------------------------------------------------------------------

void DayNightCycle::Start() {
  HudScript = cam ? cam->GetComponent<HUD>() : nullptr;
  DNC = MainLight ? MainLight->GetComponent<DayNightChange>() : nullptr;
  // Read once, replacing any value set on the field; a preference changed later has no effect
  // until Start runs again.
  HighPerformanceMode = Prefs::Get(keys::HighPerformanceMode, 0) == 1;
}

void DayNightCycle::Update() {
  DayNightChange* dnc = DNC;
  if (HudScript && HudScript->Paused) {
    if (dnc) dnc->paused = true;
    return;
  }
  // The flag is written on every update, so a pause set on the DayNightChange from elsewhere does
  // not last.
  if (dnc) dnc->paused = false;
  const Light* sun = MainLight;
  if (!sun) return;
  // The thresholds differ so that the lights cannot flicker around one value: they come on at 0.15
  // or below and go off above 0.2, and 0.18 changes nothing either way.
  if (sun->intensity <= 0.15f && !isNight) {
    isNight = true;
    if (HighPerformanceMode) {
      for (Light* l : Lights)
        if (l) l->enabled = true;
    } else {
      for (GameObject* g : LightsGO)
        if (g) g->SetActive(true);
    }
  }
  if (sun->intensity > 0.2f && isNight) {
    isNight = false;
    // The objects are deactivated in both modes, though only the normal mode activates them.
    for (GameObject* g : LightsGO)
      if (g) g->SetActive(false);
    // The high-performance lights were switched on as lights: switch them off the same way.
    if (HighPerformanceMode)
      for (Light* l : Lights)
        if (l) l->enabled = false;
  }
}

void DayNightCycle::Reflect(TypeBuilder<DayNightCycle>& b) {
  b.field("Lights", &DayNightCycle::Lights)
      .field("LightsGO", &DayNightCycle::LightsGO)
      .field("MainLight", &DayNightCycle::MainLight)
      .field("HighPerformanceMode", &DayNightCycle::HighPerformanceMode)
      .field("cam", &DayNightCycle::cam)
      .field("HudScript", &DayNightCycle::HudScript)
      .field("DNC", &DayNightCycle::DNC)
      .field("isNight", &DayNightCycle::isNight)
      // Also readable as a member, for callers that reach this class by name and cannot take a result.
      .readonly<bool>("isNightTime", [](const DayNightCycle& d) { return d.isNightTime(); })
      .op("isNightTime", &DayNightCycle::isNightTime);
}
