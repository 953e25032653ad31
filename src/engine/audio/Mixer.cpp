#include "engine/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Log.h"

namespace audio {
namespace {
/// A voice that vanishes this close to its natural end is let ring out rather than faded: the game's clock
/// runs up to a frame ahead of the device, and cutting would clip every tail.
constexpr double kRingOutSeconds = 0.06;

/// How fast the limiter takes hold of a loud moment, and lets go once it has passed.
constexpr double kLimiterAttackSeconds = 0.001;
constexpr double kLimiterReleaseSeconds = 0.15;
/// The open mixer, closed at exit before the asset library (and the clips the callback reads) goes away.
std::atomic<Mixer*> g_open{nullptr};
/// Set once the open device is left to the exit: the callback writes silence and touches nothing else.
std::atomic<bool> g_leftToExit{false};
void CloseAtExit() {
  if (Mixer* m = g_open.load()) m->Close();
}
}  // namespace

void Mixer::PanGains(float pan, float& left, float& right) {
  const float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
  const float angle = (p + 1.f) * 0.785398163f;  // 0 … π/2
  left = std::cos(angle);
  right = std::sin(angle);
}

void Mixer::Live::Aim(float gain, float pan) {
  PanGains(pan, target[0], target[1]);
  target[0] *= gain;
  target[1] *= gain;
}

Mixer::Mixer() = default;
Mixer::~Mixer() { Close(); }

bool Mixer::Open() {
  if (device_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("Audio: no sound system (") + SDL_GetError() + "), playing silently");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Mixer::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the rate may differ: SDL converts format and channel layout for us.
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0 || have.freq <= 0) {
    if (dev) SDL_CloseAudioDevice(dev);
    Log::Write(std::string("Audio: no output device (") + SDL_GetError() + "), playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  device_ = dev;
  rate_ = have.freq;
  channels_ = have.channels > 0 ? have.channels : 2;
  liveCount_ = 0;
  limiterPeak_ = 0;
  framesRendered_.store(0, std::memory_order_relaxed);
  Log::Write("Audio: " + std::to_string(rate_) + " Hz, " + std::to_string(channels_) + " channels on \"" +
             (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + "\"");
  Assets::Get();  // exists before the hook, so that it is destroyed after it
  static const bool hooked = std::atexit(&CloseAtExit) == 0;
  (void)hooked;
  g_open = this;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Mixer::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to return
  device_ = 0;
  Mixer* self = this;
  g_open.compare_exchange_strong(self, nullptr);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  liveCount_ = 0;
  limiterPeak_ = 0;
  pendingCount_ = 0;
  dirty_ = false;
}

void Mixer::LeaveOpenDeviceToExit() {
  Mixer* m = g_open.exchange(nullptr);
  if (!m || !m->device_) return;
  SDL_LockAudioDevice(m->device_);  // waits for a running callback to return, no longer
  g_leftToExit.store(true, std::memory_order_release);
  SDL_UnlockAudioDevice(m->device_);
  m->device_ = 0;
}

void Mixer::Publish(const Voice* voices, int count) {
  count = std::clamp(count, 0, kMaxVoices);
  if (device_) SDL_LockAudioDevice(device_);
  if (count > 0) std::memcpy(pending_, voices, sizeof(Voice) * size_t(count));
  pendingCount_ = count;
  dirty_ = true;
  if (device_) SDL_UnlockAudioDevice(device_);
}

void Mixer::Merge() {
  dirty_ = false;
  bool matched[kMaxVoices * 2] = {};
  int n = 0;
  for (int i = 0; i < pendingCount_; ++i) {
    const Voice& p = pending_[i];
    if (!p.clip || p.clip->samples() == 0 || p.clip->frequency <= 0) continue;
    int found = -1;
    for (int k = 0; k < liveCount_; ++k)
      if (!matched[k] && !live_[k].releasing && live_[k].v.key == p.key) {
        found = k;
        break;
      }
    Live next;
    if (found >= 0 && live_[found].v.serial == p.serial && live_[found].v.clip == p.clip) {
      matched[found] = true;
      next = live_[found];
    } else {
      // New, restarted or re-clipped: begin at the game's position; fade in unless that is the very start of
      // a one-shot (which starts from silence; a loop's first sample joins its last, not silence).
      next.pos = std::clamp(double(p.start) * p.clip->frequency, 0.0, double(p.clip->samples()));
      next.Aim(p.gain, p.pan);
      for (int c = 0; c < 2; ++c) next.current[c] = p.start <= 0 && !p.loop ? next.target[c] : 0.f;
    }
    next.v = p;
    next.Aim(p.gain, p.pan);
    scratch_[n++] = next;
  }
  // Whatever the game no longer plays fades out within a block (or rings out when nearly done).
  for (int k = 0; k < liveCount_ && n < kMaxVoices * 2; ++k) {
    if (matched[k]) continue;
    Live l = live_[k];
    if (l.pos >= l.v.clip->samples()) continue;  // already finished
    const double left = (l.v.clip->samples() - l.pos) / (double(l.v.clip->frequency) * std::max(l.v.rate, 0.01f));
    if (l.v.loop || l.releasing || left > kRingOutSeconds) {
      l.releasing = true;
      l.target[0] = l.target[1] = 0;
    }
    l.v.loop = false;
    scratch_[n++] = l;
  }
  std::copy(scratch_, scratch_ + n, live_);
  liveCount_ = n;
}

void Mixer::MixBlock(int frames) {
  std::fill(left_, left_ + frames, 0.f);
  std::fill(right_, right_ + frames, 0.f);
  for (int k = 0; k < liveCount_; ++k) {
    Live& l = live_[k];
    const AudioClip& clip = *l.v.clip;
    const float* s = clip.data.data();
    const int n = clip.samples();
    if (l.pos >= n) continue;  // finished; kept while the game still lists it
    const double step = double(l.v.rate) * clip.frequency / rate_;
    if (!(step > 0)) continue;
    const float l0 = l.current[0], l1 = l.target[0], r0 = l.current[1], r1 = l.target[1];
    if (l0 <= 0 && l1 <= 0 && r0 <= 0 && r1 <= 0) {  // inaudible: keep time only
      l.pos += step * frames;
      if (l.pos >= n) l.pos = l.v.loop ? std::fmod(l.pos, double(n)) : double(n);
    } else {
      const float dl = (l1 - l0) / float(frames), dr = (r1 - r0) / float(frames);
      for (int i = 0; i < frames; ++i) {
        const int idx = int(l.pos);
        const float frac = float(l.pos - idx);
        const float a = s[idx];
        const float b = idx + 1 < n ? s[idx + 1] : (l.v.loop ? s[0] : 0.f);
        const float x = a + (b - a) * frac;
        left_[i] += (l0 + dl * float(i + 1)) * x;
        right_[i] += (r0 + dr * float(i + 1)) * x;
        l.pos += step;
        if (l.pos >= n) {
          if (!l.v.loop) {
            l.pos = n;
            break;
          }
          l.pos = std::fmod(l.pos, double(n));
        }
      }
    }
    l.current[0] = l1;
    l.current[1] = r1;
  }
  // Drop faded-out voices and tails that have run out; finished listed voices stay (silent) so that the
  // game's still-running clock does not start them again.
  int kept = 0;
  for (int k = 0; k < liveCount_; ++k) {
    const Live& l = live_[k];
    const bool done = l.pos >= l.v.clip->samples();
    if (l.releasing && ((l.current[0] <= 0 && l.current[1] <= 0) || done)) continue;
    live_[kept++] = l;
  }
  liveCount_ = kept;
}

void Mixer::Master(float* out, int frames, int channels) {
  // The peak envelope rises within about a millisecond and falls slowly, so that the gain never steps: an
  // instant attack would drop every sound in one sample when a loud one starts (a click on both speakers).
  const float rate = float(std::max(rate_, 1));
  const float attack = float(std::exp(-1.0 / (kLimiterAttackSeconds * rate)));
  const float release = float(std::exp(-1.0 / (kLimiterReleaseSeconds * rate)));
  for (int i = 0; i < frames; ++i) {
    float l = left_[i] * kMasterGain, r = right_[i] * kMasterGain;
    if (!std::isfinite(l) || !std::isfinite(r)) l = r = 0;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    limiterPeak_ =
        peak > limiterPeak_ ? peak + (limiterPeak_ - peak) * attack : std::max(peak, limiterPeak_ * release);
    const float g = limiterPeak_ > kCeiling ? kCeiling / limiterPeak_ : 1.f;
    // The clamp holds the ceiling during that millisecond of attack.
    l = std::clamp(l * g, -kCeiling, kCeiling);
    r = std::clamp(r * g, -kCeiling, kCeiling);
    if (channels == 1) {
      *out++ = 0.5f * (l + r);
      continue;
    }
    *out++ = l;
    *out++ = r;
    for (int c = 2; c < channels; ++c) *out++ = 0;
  }
}

void Mixer::Render(float* out, int frames, int channels) {
  if (dirty_) Merge();
  channels = std::max(channels, 1);
  int done = 0;
  while (done < frames) {
    const int block = std::min(kBlock, frames - done);
    MixBlock(block);
    Master(out + size_t(done) * channels, block, channels);
    done += block;
  }
  framesRendered_.fetch_add(uint64_t(frames), std::memory_order_relaxed);
}

void Mixer::Callback(void* self, uint8_t* stream, int len) {
  if (g_leftToExit.load(std::memory_order_acquire)) {
    std::memset(stream, 0, size_t(len));
    return;
  }
  Mixer& m = *static_cast<Mixer*>(self);
  const int frames = len / int(sizeof(float) * size_t(m.channels_));
  m.Render(reinterpret_cast<float*>(stream), frames, m.channels_);
}

}  // namespace audio
