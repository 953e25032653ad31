#pragma once
/// The software mixer behind the SDL audio device. The game thread publishes a small fixed array of voices
/// once per frame (copied under the device lock); the device callback keeps its own playback positions,
/// so sound stays continuous between frames and only jumps when a source restarts or seeks.
///
/// Each voice is placed between the speakers by its pan (constant power, so it keeps its loudness as it
/// moves); gains and pans ramp over a block, never in a step. The master bus takes the sum down to a level
/// that is comfortable for an hour of play and a limiter holds every peak at or below kCeiling.
#include <atomic>
#include <cstdint>

class AudioClip;

namespace audio {

/// One sounding clip as the game sees it this frame.
struct Voice {
  uint64_t key = 0;       ///< stable for a source's main voice or one of its one-shots
  uint32_t serial = 0;    ///< changes when that voice restarts or jumps to `start`
  const AudioClip* clip = nullptr;
  float start = 0;        ///< seconds into the clip where a new or restarted voice begins
  float gain = 0;         ///< source volume × listener volume, within 0 … 1
  float rate = 1;         ///< pitch
  bool loop = false;
  float pan = 0;          ///< −1 (left) … 1 (right)
};

class Mixer {
public:
  static constexpr int kMaxVoices = 128;
  /// Master gain of the sum (a clip at full volume in the middle peaks near −13 dBFS per channel).
  static constexpr float kMasterGain = 0.32f;
  /// The limiter's ceiling: −1.4 dBFS.
  static constexpr float kCeiling = 0.85f;
  /// Left and right gains of a pan, −1 … 1 (each 0.707 in the middle).
  static void PanGains(float pan, float& left, float& right);

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  /// Opens the default SDL output device; false (and a log line) when there is none. Safe to call again.
  bool Open();
  void Close();
  /// For a process about to end with its store saved: leaves the open device to the exit instead of closing
  /// it (closing waits on the device's own thread, tens of milliseconds). From then on the device plays
  /// silence and its callback reads nothing of any mixer, so the mixer and the clips may go.
  static void LeaveOpenDeviceToExit();
  bool isOpen() const { return device_ != 0; }
  /// Output rate in frames per second (the device's once open).
  int sampleRate() const { return rate_; }

  /// Replaces the voice set; voices beyond kMaxVoices are dropped.
  void Publish(const Voice* voices, int count);

  /// Mixes `frames` interleaved frames of `channels` channels into `out`. The device callback runs this;
  /// tests may call it directly while no device is open.
  void Render(float* out, int frames, int channels);

  /// Frames rendered since opening (read from any thread).
  uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
  /// Voices the mixer is still sounding (including ones fading out); read only while no device is open.
  int liveVoices() const { return liveCount_; }
  /// Rate tests may set while no device is open.
  void SetSampleRate(int rate) { rate_ = rate; }

private:
  struct Live {
    Voice v;
    double pos = 0;        // in clip samples
    float current[2] = {}; // left and right gains reached at the end of the last block
    float target[2] = {};
    bool releasing = false;
    void Aim(float gain, float pan);
  };
  void Merge();
  void MixBlock(int frames);
  /// Master gain and limiter over one block of the stereo sum, into `out` (`channels` interleaved).
  void Master(float* out, int frames, int channels);
  static void Callback(void* self, uint8_t* stream, int len);

  uint32_t device_ = 0;
  int rate_ = 48000;
  int channels_ = 2;
  bool subsystem_ = false;

  // Written under the device lock by Publish, read by the callback.
  Voice pending_[kMaxVoices];
  int pendingCount_ = 0;
  bool dirty_ = false;

  // Callback-side state.
  Live live_[kMaxVoices * 2];
  Live scratch_[kMaxVoices * 2];
  int liveCount_ = 0;
  static constexpr int kBlock = 256;
  float left_[kBlock], right_[kBlock];
  float limiterPeak_ = 0;  // the limiter's peak envelope
  std::atomic<uint64_t> framesRendered_{0};
};

}  // namespace audio
