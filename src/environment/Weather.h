#pragma once
/// Rain spells with their sound and the road's gloss, scrolling textures, drifting scenery and the menu
/// title's bob.
#include <vector>

#include "platform/Describe.h"

class ParticleSystem;
class Camera;
class HUD;
class AudioSource;
class RectTransform;
class Renderer;
class NewMenuScript;

class ClimateCycle : public Component {
public:
  Ref<GameObject> road;
  Ref<GameObject> RainObject;
  Ref<ParticleSystem> RainEmitter;
  int minWaitTime = 3600, maxWaitTime = 10000;
  int rainingTime = 5000;
  bool HighPerformanceMode = false;
  Ref<Camera> cam;

  Ref<HUD> HudScript;
  int waitTime = 1000;
  bool isRaining = false;
  Color wetReflColor, targetReflColor;
  int targetEmissionRate = 0;
  float rainVol = 0;
  std::vector<Ref<AudioSource>> allAudioSources;

  void StartRain();
  void StopRain();
  void StopAllAudio();
  void Awake() override;
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<ClimateCycle>& t);

private:
  Ref<Renderer> roadRenderer_;
  Ref<AudioSource> rainSound_;
};

class ScrollUV : public Component {
public:
  float scrollSpeed_X = 0.5f, scrollSpeed_Y = 0.5f;
  void Update() override;
  static void Reflect(TypeBuilder<ScrollUV>& t);
};

class Mover : public Component {
public:
  float speed = 0;
  void Update() override;
  static void Reflect(TypeBuilder<Mover>& t);
};

class TitleMovementScript : public Component {
public:
  /// The main menu's controller (its `TweenComplete` flag says the opening slide is done).
  Ref<NewMenuScript> MenuScript;
  Ref<RectTransform> Title;
  Vector2 Temp{0};

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<TitleMovementScript>& t);

private:
  /// The title bobs about the height where its slide ended (read on the first bobbing frame).
  float restY_ = 0;
  bool bobbing_ = false;
};
