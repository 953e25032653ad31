#pragma once
/// Runs the playback clocks of every audio source each frame and feeds the mixer when a device is open.
#include <memory>

#include "engine/Engine.h"
#include "engine/audio/Mixer.h"

namespace audio {

/// Whether the engine should open the sound device (the windowed game says yes; tests and the headless
/// runner leave it closed and keep the clocks only). Takes effect at the start of the next frame.
void EnableDevice(bool enable);
bool DeviceEnabled();

class AudioSystem : public System {
public:
  AudioSystem();
  ~AudioSystem() override;
  const char* name() const override { return "Audio"; }
  void BeginFrame(Scene&, float frameSeconds) override;
  void AfterUpdate(Scene&, float dt) override;
  void EndFrame(Scene&) override;

  Mixer& mixer() { return *mixer_; }
  /// Fills `out` with what every source sounds this frame; returns the number written.
  static int Collect(Voice* out, int max);

private:
  void FollowDeviceFlag();
  std::unique_ptr<Mixer> mixer_;
  Voice voices_[Mixer::kMaxVoices];
  int seenRequest_ = -1;
};

}  // namespace audio
