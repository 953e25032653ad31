#pragma once
/// Sound for game code: clips (mono PCM made by src/art), sources that play them on scene objects, and the
/// listener's global volume. Each source keeps its own playback clock, advanced by the audio system with the
/// frame's scaled time, so a clip that ends stops playing whether or not a sound device is open.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Describe.h"
#include "platform/Value.h"

/// Mono samples in [-1, 1] at `frequency` samples per second.
class AudioClip : public Asset {
public:
  AudioClip() = default;
  AudioClip(std::vector<float> samples, int frequency) : data(std::move(samples)), frequency(frequency) {}

  std::vector<float> data;
  int frequency = 22050;

  /// Number of samples.
  int samples() const { return int(data.size()); }
  /// Seconds the clip lasts at pitch 1.
  float length() const { return frequency > 0 ? float(data.size()) / float(frequency) : 0.f; }
};

template <>
struct AssetTraits<AudioClip> {
  static constexpr const char* name = "AudioClip";
  static const AudioClip* Find(std::string_view n);
};

/// Plays a clip on its object. It sounds only while its object is active and it is enabled: going inactive
/// stops it, and with `playOnAwake` it starts when created or activated.
class AudioSource : public Component {
public:
  AudioSource();
  ~AudioSource() override;

  const AudioClip* clip = nullptr;
  /// 0 … 1 reaches the speaker; larger values are kept as written but mix at full volume.
  float volume = 1;
  /// Playback speed and pitch together (0 … 3); 2 plays an octave up in half the time.
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  /// Silences the source; its clock keeps running.
  bool mute = false;
  /// How far a source seen on the road is placed left or right by where it is, 0 (the middle) … 1 (fully):
  /// the player's own vehicle, which the camera follows, sounds near the middle.
  float spatialBlend = 1;

  /// Playing and not paused (a one-shot still sounding counts).
  bool isPlaying() const;
  /// Playback position in the clip, in seconds.
  float time() const { return float(time_); }
  /// Moves the playback position (clamped into the clip).
  void setTime(float seconds);

  /// Starts the clip from the beginning (from `time` when stopped and moved; resumes when paused).
  void Play();
  /// Stops the clip and any one-shots; the position goes back to 0.
  void Stop();
  /// Holds the position; `UnPause` (or `Play`) resumes.
  void Pause();
  void UnPause();
  /// Plays `clip` once over whatever the source plays, at its volume and pitch (up to 4 at a time).
  void PlayOneShot(const AudioClip* shot);

  void Awake() override;
  static void Reflect(TypeBuilder<AudioSource>& t);

  // Audio system side.
  /// Advances the clocks by `dt` seconds of scaled game time and follows the object's activation.
  void Advance(float dt);
  /// Same value for the whole life of the source; distinguishes its voices in the mixer.
  uint32_t uid() const { return uid_; }
  /// Bumped whenever the main voice restarts, jumps or resumes.
  uint32_t serial() const { return serial_; }
  /// Position at which the main voice (re)started with this serial.
  float anchor() const { return float(anchor_); }
  /// Pitch as it is played: finite and within 0 … 3.
  float playbackRate() const;
  bool mainPlaying() const { return playing_ && !paused_; }

  static constexpr int kMaxShots = 4;
  struct Shot {
    const AudioClip* clip = nullptr;
    double time = 0;
    double anchor = 0;  ///< position at which it began or resumed
    uint32_t serial = 0;
  };
  const Shot* shots() const { return shots_; }
  int shotCount() const { return shotCount_; }

  /// Every source that exists, in no particular order (the audio system walks it each frame).
  static const std::vector<AudioSource*>& All();

private:
  bool CanPlay() const;
  double time_ = 0;
  double anchor_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool wasActive_ = false;
  uint32_t uid_ = 0;
  uint32_t serial_ = 0;
  size_t slot_ = 0;  // index in All()
  Shot shots_[kMaxShots];
  int shotCount_ = 0;
};

/// The ear of the scene: one global volume over every source (the game sets 0 while paused or muted).
namespace AudioListener {
float volume();
void setVolume(float volume);
}  // namespace AudioListener
