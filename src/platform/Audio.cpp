/*
 * Keeps the clocks of all audio sources; no sound is produced here. Each source adds itself to a
 * shared list on construction and leaves it on destruction, and Advance moves its clip and its
 * one-shots forward each step. Jumps in the clip's clock set anchor_ to the new position and raise
 * serial_, which tells a restart or seek apart from ordinary progress.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/GameObject.h"

namespace {
// Never destroyed: a source that outlives static destruction (an engine torn down at exit) must still be
// able to leave the list.
std::vector<AudioSource*>& Sources() {
  static auto* all = [] {
    auto* v = new std::vector<AudioSource*>();
    v->reserve(256);
    return v;
  }();
  return *all;
}
uint32_t g_nextUid = 1;
uint32_t g_nextShotSerial = 1;
float g_listenerVolume = 1;

/// Wraps or ends a clock; false when a non-looping clip has run out.
bool Wrap(double& t, double length, bool loop) {
  if (t < length) return true;
  if (!loop) return false;
  // The remainder copes with a step longer than the clip: 5.5 in a clip of length 2 becomes 1.5.
  // Callers must rule out a length of zero first.
  t = std::fmod(t, length);
  return true;
}
}  // namespace

const AudioClip* AssetTraits<AudioClip>::Find(std::string_view n) { return Assets::Get().Find<AudioClip>(n); }

AudioSource::AudioSource() : uid_(g_nextUid++) {
  slot_ = Sources().size();
  Sources().push_back(this);
}

AudioSource::~AudioSource() {
  auto& all = Sources();
  AudioSource* last = all.back();
  // Removes in constant time by moving the last source into the freed place and correcting its
  // slot_. The list order therefore changes, and a source must not be destroyed while someone
  // walks the list. If this is the last one, it just overwrites itself before the pop.
  all[slot_] = last;
  last->slot_ = slot_;
  all.pop_back();
}

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

bool AudioSource::CanPlay() const { return alive() && isActiveAndEnabled(); }

bool AudioSource::isPlaying() const { return alive() && !paused_ && (playing_ || shotCount_ > 0); }

float AudioSource::playbackRate() const {
  if (!std::isfinite(pitch)) return 0;
  // A negative pitch gives 0, so the clock stands still rather than running backwards.
  return std::clamp(pitch, 0.f, 3.f);
}

void AudioSource::setTime(float seconds) {
  const double length = clip ? clip->length() : 0.0;
  // Without a clip the length is 0, so any requested time becomes 0.
  time_ = std::isfinite(seconds) ? std::clamp(double(seconds), 0.0, length) : 0.0;
  anchor_ = time_;
  ++serial_;
}

void AudioSource::Play() {
  if (!CanPlay()) return;
  // A paused clip resumes where it stood instead of restarting. If only one-shots were paused,
  // they resume and the clip is then started as well.
  if (paused_) {
    UnPause();
    if (playing_) return;
  }
  if (!clip) return;
  // Only a clip already playing goes back to the start; a stopped one begins at time_, so
  // setTime(3) followed by Play starts at 3 seconds.
  if (playing_) time_ = 0;
  playing_ = true;
  anchor_ = time_;
  ++serial_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  anchor_ = 0;
  shotCount_ = 0;
  ++serial_;
}

void AudioSource::Pause() {
  if (playing_ || shotCount_ > 0) paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // The mixer let go of the paused voices; they come back where the clocks stand.
  anchor_ = time_;
  ++serial_;
  for (int i = 0; i < shotCount_; ++i) shots_[i].anchor = shots_[i].time;
}

// A shot added while the source is paused is kept but does not advance until UnPause.
void AudioSource::PlayOneShot(const AudioClip* shot) {
  if (!CanPlay() || !shot || shot->samples() == 0 || shot->frequency <= 0) return;
  if (shotCount_ == kMaxShots) {  // the oldest gives way
    std::move(shots_ + 1, shots_ + kMaxShots, shots_);
    --shotCount_;
  }
  shots_[shotCount_++] = Shot{shot, 0.0, 0.0, g_nextShotSerial++};
}

void AudioSource::Awake() {
  wasActive_ = CanPlay();
  if (wasActive_ && playOnAwake) Play();
}

void AudioSource::Advance(float dt) {
  const bool active = CanPlay();
  // Disabling a source ends everything on it, including a pause. Enabling it again counts as a
  // fresh start, so playOnAwake plays the clip from the beginning.
  if (!active) {
    if (playing_ || paused_ || shotCount_ > 0) Stop();
    wasActive_ = false;
    return;
  }
  if (!wasActive_) {
    wasActive_ = true;
    if (playOnAwake && !playing_) Play();
  }
  if (paused_) return;
  const double step = double(dt) * playbackRate();
  if (!std::isfinite(step) || step <= 0) return;
  if (playing_) {
    const double length = clip ? clip->length() : 0.0;
    time_ += step;
    // A clip that was removed while playing has length 0 and ends here too.
    if (length <= 0 || !Wrap(time_, length, loop)) {
      playing_ = false;
      time_ = 0;
    }
  }
  int kept = 0;
  // Packs the surviving shots to the front in place, keeping their age order, which PlayOneShot
  // relies on to drop the oldest. With one-second shots at 0.95 and 0.2 and a step of 0.1, the
  // first ends and the second moves to index 0 at 0.3.
  for (int i = 0; i < shotCount_; ++i) {
    Shot s = shots_[i];
    s.time += step;
    if (s.time < s.clip->length()) shots_[kept++] = s;
  }
  shotCount_ = kept;
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  // "time" goes through setTime, so a value set by name is clamped and raises serial_ as well.
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .readonly<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
      .property<float>("time", [](const AudioSource& s) { return s.time(); },
                       [](AudioSource& s, float v) { s.setTime(v); })
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop)
      .op("Pause", &AudioSource::Pause)
      .op("UnPause", &AudioSource::UnPause)
      .op("PlayOneShot", &AudioSource::PlayOneShot);
}

namespace AudioListener {
float volume() { return g_listenerVolume; }
void setVolume(float volume) { g_listenerVolume = volume; }
}  // namespace AudioListener
