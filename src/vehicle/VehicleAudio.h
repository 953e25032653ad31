#pragma once
/// Engine start-then-loop sounds of the player's vehicle and the traffic's random horns.
#include <vector>

#include "platform/Describe.h"

class AudioClip;
class AudioSource;
class HUD;

/// Start clip for `startSeconds`, then the running loop.
class EngineSound : public Component {
public:
  const AudioClip* engineStartClip = nullptr;
  const AudioClip* engineLoopClip = nullptr;

  Routine playEngineSound();
  void Start() override;

protected:
  virtual float startSeconds() const = 0;
  template <class T>
  static void ReflectShared(TypeBuilder<T>& t);
};

class AudioScript : public EngineSound {
public:
  static void Reflect(TypeBuilder<AudioScript>& t);

protected:
  float startSeconds() const override { return 9.f; }
};

class AudioScriptTaxi : public EngineSound {
public:
  static void Reflect(TypeBuilder<AudioScriptTaxi>& t);

protected:
  float startSeconds() const override { return 3.7f; }
};

/// Plays `otherClip` once the clip already on the source has had time to finish.
class AudioScriptNew : public Component {
public:
  const AudioClip* otherClip = nullptr;
  bool playNow = false;

  Routine WaitForClip();
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<AudioScriptNew>& t);
};

class HornScript : public Component {
public:
  std::vector<const AudioClip*> HornSounds;
  float StartDelay = 0;
  float Timer = 0;
  float MinTime = 0, MaxTime = 0;

  void Update() override;
  static void Reflect(TypeBuilder<HornScript>& t);

protected:
  /// Steps 2 and 3 of the tick: the timer and, when it runs out, a random horn.
  void Tick();
  template <class T>
  static void ReflectShared(TypeBuilder<T>& t);
};

/// A horn that falls silent after game over.
class HornScriptAlt : public HornScript {
public:
  Ref<HUD> HUDScript;

  void Update() override;
  static void Reflect(TypeBuilder<HornScriptAlt>& t);
};
