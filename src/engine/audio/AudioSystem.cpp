#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Controls.h"
#include "platform/InterfaceSound.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"

namespace audio {
namespace {
std::atomic<bool> g_enabled{false};
std::atomic<int> g_requests{0};  // bumped by every EnableDevice, so a failed open is retried only on request

float Level(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

/// Sideways distance from the listener at which a sound is as far to one side as it goes (the road is about
/// four units wide), and how far that is: never wholly in one ear, as nothing on the road is.
constexpr float kPanSpan = 4.f, kMaxPan = 0.85f;

/// Something seen on the road (a car, a siren on a police car, a horn on a car) rather than a sound of the
/// game itself (a pickup, a crash, the weather), which stays in the middle.
bool OnTheRoad(const GameObject& go) {
  if (go.GetComponent<Renderer>()) return true;
  const Transform* parent = go.transform().parent();
  return parent && parent->gameObject().GetComponent<Renderer>();
}

/// Where the source sounds between the speakers, from its x relative to the camera's.
float PanOf(const AudioSource& s, float listenerX) {
  const GameObject& go = s.gameObject();
  if (!OnTheRoad(go)) return 0;
  const float dx = go.transform().position().x - listenerX;
  const float pan = std::clamp(dx / kPanSpan, -1.f, 1.f) * kMaxPan * Level(s.spatialBlend);
  return std::isfinite(pan) ? pan : 0.f;
}
}  // namespace

void EnableDevice(bool enable) {
  // The flag is stored before the counter moves, so whoever sees the new request number also reads
  // the new flag.
  g_enabled = enable;
  ++g_requests;
}
bool DeviceEnabled() { return g_enabled; }

AudioSystem::AudioSystem() : mixer_(std::make_unique<Mixer>()) { FollowDeviceFlag(); }
AudioSystem::~AudioSystem() = default;

void AudioSystem::FollowDeviceFlag() {
  const int request = g_requests.load();
  if (request == seenRequest_) return;
  seenRequest_ = request;
  if (g_enabled) mixer_->Open();
  else mixer_->Close();
}

void AudioSystem::BeginFrame(Scene&, float frameSeconds) {
  FollowDeviceFlag();
  InterfaceSound::Advance(frameSeconds);  // real time: a click sounds out whatever the time scale
}

void AudioSystem::AfterUpdate(Scene&, float dt) {
  for (AudioSource* s : AudioSource::All()) s->Advance(dt);
}

void AudioSystem::EndFrame(Scene&) {
  if (!mixer_->isOpen()) return;
  mixer_->Publish(voices_, Collect(voices_, Mixer::kMaxVoices));
}

int AudioSystem::Collect(Voice* out, int max) {
  const float listener = Level(AudioListener::volume());
  // The player's two volumes: looping sounds (engine, rain, siren) and one-off effects.
  const float loops = controls::MusicVolume(), effects = controls::EffectsVolume();
  const Camera* camera = Camera::main();
  const float listenerX = camera ? camera->transform().position().x : 0.f;
  int n = 0;
  for (const AudioSource* s : AudioSource::All()) {
    if (n >= max) break;
    if (!s->isPlaying()) continue;
    const float gain = s->mute ? 0.f : Level(s->volume) * listener;
    const float rate = s->playbackRate();
    const uint64_t base = uint64_t(s->uid()) << 32;
    const float pan = PanOf(*s, listenerX);
    if (s->mainPlaying() && s->clip)
      out[n++] = Voice{base, s->serial(), s->clip, s->anchor(), gain * (s->loop ? loops : effects), rate, s->loop, pan};
    for (int i = 0; i < s->shotCount() && n < max; ++i) {
      const AudioSource::Shot& shot = s->shots()[i];
      out[n++] = Voice{base | 0x80000000u | (shot.serial & 0x7fffffffu), 0, shot.clip, float(shot.anchor), gain * effects, rate,
                       false, pan};
    }
  }
  // The interface's clicks, in the middle, under the effects volume.
  constexpr uint64_t kInterface = uint64_t(0xFFFFFFFFu) << 32;  // no source has this id
  for (const InterfaceSound::Playing& p : InterfaceSound::Now()) {
    if (n >= max) break;
    out[n++] = Voice{kInterface | p.serial, 0, p.clip, 0, listener * effects, 1, false, 0};
  }
  return n;
}

}  // namespace audio
