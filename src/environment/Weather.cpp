/*
 * Drives the rain, scrolling textures, steady movement along z and the bobbing menu title.
 * ClimateCycle alternates dry and rainy spells with a countdown: StartRain and StopRain only set
 * targets, and Update eases sound, particle rate and road reflection towards them. The other
 * components are independent of it and work out their motion from the time. ClimateCycle instead
 * counts updates, so the length of its spells and fades depends on the frame rate.
 */
#include "environment/Weather.h"

#include <cmath>
#include <thread>

#include "hud/HUD.h"
#include "menus/NewMenuScript.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/Ui.h"

// Takes a snapshot of the sources in this object's own scene; sources created later are not
// reached by StopAllAudio.
void ClimateCycle::Awake() {
  allAudioSources.clear();
  for (AudioSource* s : AudioSource::All())
    if (s && s->gameObject().scene() == gameObject().scene()) allAudioSources.push_back(s);
}

void ClimateCycle::Start() {
  // The count may be 0 when the platform cannot tell; the mode then keeps its set value.
  if (std::thread::hardware_concurrency() > 3) HighPerformanceMode = false;
  HudScript = cam ? cam->GetComponent<HUD>() : nullptr;
  roadRenderer_ = road ? road->GetComponent<Renderer>() : nullptr;
  rainSound_ = RainObject ? RainObject->GetComponent<AudioSource>() : nullptr;
  if (Renderer* r = roadRenderer_) {
    Material& m = r->material;
    if (HighPerformanceMode) {
      m.shader = "BumpedDiffuse";
      m.color = Color(0.47f, 0.47f, 0.47f, 1);
    } else {
      m.shader = "BumpedSpecular";
      m.color = Color(1, 1, 1, 1);
      // Black means no reflection: the road starts dry and gains its gloss as Update moves this
      // colour.
      m.SetColor("_ReflectColor", Color::Black());
    }
  }
  wetReflColor = Color(0.4f, 0.4f, 0.4f, 0.5f);
  targetReflColor = Color(0, 0, 0, 1);
  waitTime = Random::Cosmetic().Range(minWaitTime, maxWaitTime - 1);
}

void ClimateCycle::Update() {
  HUD* hud = HudScript;
  AudioSource* sound = rainSound_;
  // Tested before the early return below, so that a game over still silences the rain.
  if (hud && (hud->GameOver || hud->Level1Up || hud->Level2Up || hud->Busted) && sound) {
    sound->volume = 0;
    sound->Stop();
  }
  if (hud && (hud->Paused || hud->GameOver)) return;
  if (waitTime <= 0) {
    // Lengths are in updates: a rainingTime of 5000 and a draw of 2 give 10000. This holds for a
    // starting rain; a stopping one replaces it with a dry wait.
    waitTime = rainingTime * Random::Cosmetic().Range(1, 4);
    if (isRaining) {
      StopRain();
      waitTime = Random::Cosmetic().Range(minWaitTime, maxWaitTime - 1);
    } else {
      StartRain();
    }
  }
  if (sound) {
    // Each update closes 0.4% of the remaining gap: from 0 towards 1 the volume goes to 0.004,
    // then 0.007984.
    sound->volume = math::Lerp(sound->volume, rainVol, 0.004f);
    if (sound->volume == 0 && sound->isPlaying()) sound->Stop();
    if (sound->volume > 0 && !sound->isPlaying()) sound->Play();
  }
  // Closes 1% of the gap per update: from 0 towards 1000 the rate goes to 10, then 19.9.
  if (ParticleSystem* rain = RainEmitter) rain->rate = math::Lerp(rain->rate, float(targetEmissionRate), 0.01f);
  if (Renderer* r = roadRenderer_)
    r->material.SetColor("_ReflectColor", math::Lerp(r->material.GetColor("_ReflectColor"), targetReflColor, 0.005f));
  waitTime -= 1;
}

// Leaves waitTime alone, so when called from outside, the running countdown still decides when the
// rain stops.
void ClimateCycle::StartRain() {
  isRaining = true;
  targetReflColor = wetReflColor;
  targetEmissionRate = 1000;
  rainVol = 1;
}

void ClimateCycle::StopRain() {
  isRaining = false;
  targetReflColor = Color::Black();
  targetEmissionRate = 0;
  rainVol = 0;
}

void ClimateCycle::StopAllAudio() {
  Log::Write("Stop all audio");
  for (AudioSource* s : allAudioSources)
    if (s) s->Stop();
}

void ClimateCycle::Reflect(TypeBuilder<ClimateCycle>& b) {
  b.field("road", &ClimateCycle::road)
      .field("RainObject", &ClimateCycle::RainObject)
      .field("RainEmitter", &ClimateCycle::RainEmitter)
      .field("minWaitTime", &ClimateCycle::minWaitTime)
      .field("maxWaitTime", &ClimateCycle::maxWaitTime)
      .field("rainingTime", &ClimateCycle::rainingTime)
      .field("HighPerformanceMode", &ClimateCycle::HighPerformanceMode)
      .field("cam", &ClimateCycle::cam)
      .field("HudScript", &ClimateCycle::HudScript)
      .field("waitTime", &ClimateCycle::waitTime)
      .field("isRaining", &ClimateCycle::isRaining)
      .field("wetReflColor", &ClimateCycle::wetReflColor)
      .field("targetReflColor", &ClimateCycle::targetReflColor)
      .field("targetEmissionRate", &ClimateCycle::targetEmissionRate)
      .field("rainVol", &ClimateCycle::rainVol)
      .field("allAudioSources", &ClimateCycle::allAudioSources)
      .op("StartRain", &ClimateCycle::StartRain)
      .op("StopRain", &ClimateCycle::StopRain)
      .op("StopAllAudio", &ClimateCycle::StopAllAudio);
}

// ---------------------------------------------------------------------------------------------------------

void ScrollUV::Update() {
  if (Renderer* r = GetComponent<Renderer>()) {
    // The offset comes from the total time, not from added steps, so no error builds up: at speed
    // 0.5, 3 seconds give 1.5.
    const float t = float(Time::time());
    r->material.setMainTextureOffset({t * scrollSpeed_X, t * scrollSpeed_Y});
  }
}

void ScrollUV::Reflect(TypeBuilder<ScrollUV>& b) {
  b.field("scrollSpeed_X", &ScrollUV::scrollSpeed_X).field("scrollSpeed_Y", &ScrollUV::scrollSpeed_Y);
}

void Mover::Update() { transform().setPositionZ(transform().position().z + speed * Time::deltaTime()); }
void Mover::Reflect(TypeBuilder<Mover>& b) { b.field("speed", &Mover::speed); }

// ---------------------------------------------------------------------------------------------------------

void TitleMovementScript::Start() {
  Title = GetComponent<RectTransform>();
  // Makes the next bobbing frame read the rest height afresh.
  bobbing_ = false;
}

void TitleMovementScript::Update() {
  const NewMenuScript* menu = MenuScript.get();
  RectTransform* title = Title;
  // Waits for the slide to end; a rest height read earlier would be a point midway.
  if (!menu || !title || !menu->TweenComplete) return;
  Vector2 p = title->anchoredPosition();
  if (!bobbing_) {
    restY_ = p.y;
    bobbing_ = true;
  }
  // Measured from restY_, not from the current height, or the offsets would add up. The title
  // swings 5 units either way, about once every 0.785 seconds (2π / 8).
  p.y = restY_ + std::sin(8.f * Time::timeSinceLevelLoad()) * 5.f;
  title->setAnchoredPosition(p);
  Temp = p;
}

void TitleMovementScript::Reflect(TypeBuilder<TitleMovementScript>& b) {
  b.field("MenuScript", &TitleMovementScript::MenuScript)
      .field("Title", &TitleMovementScript::Title)
      .field("Temp", &TitleMovementScript::Temp);
}
