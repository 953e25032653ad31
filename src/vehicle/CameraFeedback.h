#pragma once
/// The camera's start ease and field of view, the crash shake, the exhaust's smoke bursts and a pointer probe.
#include "platform/Describe.h"

class World;
class HUD;
class ParticleSystem;
class Camera;

class CamMovement : public Component {
public:
  Ref<World> WorldScript;
  Ref<HUD> HudScript;
  bool firstMovementDone = false;
  int zoom = 50;
  int normal = 57;
  int smooth = 5;
  bool isZoomed = false;

  void ZoomCamera() { isZoomed = true; }
  Routine ZoomFor(float time);

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<CamMovement>& t);

  /// One frame of the start ease toward (z −11, y 6.6); true once it has arrived.
  static bool EaseStep(float& y, float& z);
  /// The driving pose has been reached.
  static bool Arrived(float y, float z);

private:
  Ref<Camera> camera_;
};

class Shake : public Component {
public:
  Vector3 originPosition{0};
  Quaternion originRotation{1, 0, 0, 0};
  bool Shaked = false;
  float shake_decay = 0;
  float shake_intensity = 0;

  void ShakeN();
  void Update() override;
  static void Reflect(TypeBuilder<Shake>& t);
};

class VehicleTrail : public Component {
public:
  bool isContinuous = false;
  float smokeSpawnDelayMin = 0, smokeSpawnDelayMax = 0;
  float counter = 0;

  Routine WaitAndStopTrail();
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<VehicleTrail>& t);

private:
  Ref<ParticleSystem> emitter_;
};

/// Diagnostic: logs the world point under the pointer.
class ViewPosition : public Component {
public:
  void Update() override;
  static void Reflect(TypeBuilder<ViewPosition>&) {}
};
