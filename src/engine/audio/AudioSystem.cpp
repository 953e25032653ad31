/*
 * Turns the state of the audio sources into a voice list for the mixer. Each frame it applies the
 * device flag first, then advances the source clocks, and finally collects the sounding voices and
 * publishes them. The clocks run even while the mixer is closed; only the publishing is skipped.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Audio.h"

namespace audio {
namespace {
std::atomic<bool> g_enabled{false};
std::atomic<int> g_requests{0};  // bumped by every EnableDevice, so a failed open is retried only on request

float Level(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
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

void AudioSystem::BeginFrame(Scene&) { FollowDeviceFlag(); }

void AudioSystem::AfterUpdate(Scene&, float dt) {
  for (AudioSource* s : AudioSource::All()) s->Advance(dt);
}

void AudioSystem::EndFrame(Scene&) {
  if (!mixer_->isOpen()) return;
  mixer_->Publish(voices_, Collect(voices_, Mixer::kMaxVoices));
}

int AudioSystem::Collect(Voice* out, int max) {
  const float listener = Level(AudioListener::volume());
  int n = 0;
  for (const AudioSource* s : AudioSource::All()) {
    if (n >= max) break;
    if (!s->isPlaying()) continue;
    const float gain = s->mute ? 0.f : Level(s->volume) * listener;
    const float rate = s->playbackRate();
    // The uid fills the upper half; bit 31 is set for one-shots only, so none can share the main
    // voice's key.
    const uint64_t base = uint64_t(s->uid()) << 32;
    if (s->mainPlaying() && s->clip)
      out[n++] = Voice{base, s->serial(), s->clip, s->anchor(), gain, rate, s->loop};
    for (int i = 0; i < s->shotCount() && n < max; ++i) {
      const AudioSource::Shot& shot = s->shots()[i];
      out[n++] = Voice{base | 0x80000000u | (shot.serial & 0x7fffffffu), 0, shot.clip, float(shot.anchor), gain, rate,
                       false};
    }
  }
  return n;
}

}  // namespace audio
