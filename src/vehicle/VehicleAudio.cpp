/*
 * Plays the player's engine sounds and random horns through the AudioSource on the same object.
 * The engine classes share one routine that plays a start clip, waits a time set by the subclass
 * and swaps in the running loop. AudioScriptNew splits a similar swap in two: a routine waits and
 * raises playNow, and the next Update that sees the flag changes the clip. The horns count down
 * frame time instead, first a start delay, then a timer redrawn after each horn.
 */
#include "vehicle/VehicleAudio.h"

#include <cstdio>

#include "hud/HUD.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

void EngineSound::Start() {
  // Looping belongs to the source, so it covers both clips: a start clip shorter than
  // startSeconds() repeats until the swap.
  if (AudioSource* src = GetComponent<AudioSource>()) src->loop = true;
  StartCoroutine(playEngineSound());
}

Routine EngineSound::playEngineSound() {
  AudioSource* src = GetComponent<AudioSource>();
  if (!src) co_return;
  char line[64];
  // Logs the clip the source held before engineStartClip replaces it, or 0 if it had none.
  std::snprintf(line, sizeof line, "LEngth of clip: %g", src->clip ? double(src->clip->length()) : 0.0);
  Log::Write(line);
  src->clip = engineStartClip;
  src->Play();
  // The wait does not follow the clip's length: it is 9 s for AudioScript and 3.7 s for
  // AudioScriptTaxi.
  co_await WaitForSeconds(startSeconds());
  // The source may have gone with its object while we waited; the routine ends with it, but be sure.
  if (AudioSource* s = GetComponent<AudioSource>()) {
    s->clip = engineLoopClip;
    s->Play();
  }
}

template <class T>
void EngineSound::ReflectShared(TypeBuilder<T>& b) {
  b.field("engineStartClip", &EngineSound::engineStartClip)
      .field("engineLoopClip", &EngineSound::engineLoopClip)
      .op("playEngineSound", &EngineSound::playEngineSound);
}

void AudioScript::Reflect(TypeBuilder<AudioScript>& b) { ReflectShared(b); }
void AudioScriptTaxi::Reflect(TypeBuilder<AudioScriptTaxi>& b) { ReflectShared(b); }

// ---------------------------------------------------------------------------------------------------------

void AudioScriptNew::Start() { StartCoroutine(WaitForClip()); }

Routine AudioScriptNew::WaitForClip() {
  AudioSource* src = GetComponent<AudioSource>();
  // Without a source or clip the wait is 0 s and playNow is still raised.
  co_await WaitForSeconds(src && src->clip ? src->clip->length() : 0.f);
  playNow = true;
}

void AudioScriptNew::Update() {
  if (!playNow) return;
  if (AudioSource* src = GetComponent<AudioSource>()) {
    src->clip = otherClip;
    src->Play();
  }
  // Cleared even when no source was found, so each raising of the flag gives one attempt.
  playNow = false;
}

void AudioScriptNew::Reflect(TypeBuilder<AudioScriptNew>& b) {
  b.field("otherClip", &AudioScriptNew::otherClip).field("playNow", &AudioScriptNew::playNow);
}

// ---------------------------------------------------------------------------------------------------------

void HornScript::Update() {
  StartDelay -= Time::deltaTime();
  // Timer stands still during the delay: with StartDelay 2 and Timer 1 the first horn comes about
  // 3 s in.
  if (StartDelay > 0) return;
  Tick();
}

void HornScript::Tick() {
  Timer -= Time::deltaTime();
  if (Timer > 0) return;
  // Redrawn before a clip is picked, so a silent pick also waits out a full interval.
  Timer = Random::Cosmetic().Range(MinTime, MaxTime);
  const int k = Random::Cosmetic().Range(0, 2);
  // A list shorter than three clips leaves the missing ones silent.
  const AudioClip* clip = k < int(HornSounds.size()) ? HornSounds[k] : nullptr;
  if (AudioSource* src = GetComponent<AudioSource>(); src && clip) {
    src->clip = clip;
    src->Play();
  }
}

template <class T>
void HornScript::ReflectShared(TypeBuilder<T>& b) {
  b.field("HornSounds", &HornScript::HornSounds)
      .field("StartDelay", &HornScript::StartDelay)
      .field("Timer", &HornScript::Timer)
      .field("MinTime", &HornScript::MinTime)
      .field("MaxTime", &HornScript::MaxTime);
}

void HornScript::Reflect(TypeBuilder<HornScript>& b) { ReflectShared(b); }

void HornScriptAlt::Update() {
  StartDelay -= Time::deltaTime();
  if (StartDelay > 0) return;
  // Game over freezes Timer but does not stop a horn already playing; with no HUD set, the horns
  // carry on.
  if (HUDScript && HUDScript->GameOver) return;
  Tick();
}

void HornScriptAlt::Reflect(TypeBuilder<HornScriptAlt>& b) {
  ReflectShared(b);
  b.field("HUDScript", &HornScriptAlt::HUDScript);
}
