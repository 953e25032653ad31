#pragma once
/// The player's vehicle: tilt steering within the limits, facing, coasting after a won level, the contact
/// spark, and every collision and life-token pickup reported to `World` as a message.
#include "platform/Describe.h"

class World;
class HUD;

/// What both player controllers share: fields, tilt steps and the spark routine.
class HeroBase : public Component {
public:
  Ref<GameObject> WorldObject;
  float LeftLimit = 0, RightLimit = 0;
  int tiltResponse = 5;
  Ref<GameObject> Spark;

  Ref<World> WorldScript;
  Ref<HUD> HUDScript;
  Vector3 HeroLookTarget{0};
  Vector3 Direction{0};
  Quaternion LookRotation{1, 0, 0, 0};
  Vector3 tiltDir{0};
  float tiltLastX = 0;
  float smoothedTilt = 0;
  int movementtime = 0;
  bool Sparking = false;

  /// One instance a frame: keeps the spark where the vehicle touched, drifting toward the camera, until
  /// 0.1 s after the last contact.
  Routine CheckSpark();

  void Start() override;

protected:
  /// Steps 3 to 6: tilt into the look target.
  void TiltSteps();
  /// Step 7: the new x, driven or coasting; true when driven.
  bool LateralMove();
  /// Step 8's direction and look rotation (applied by the caller).
  void ComputeFacing();
  void PlaceSpark(const struct Collision& collision);
  void Send(const char* message, const Value& arg = Value());
  static void ParkSpark(GameObject* spark);

  template <class T>
  static void ReflectShared(TypeBuilder<T>& t);
};

class HeroController : public HeroBase {
public:
  Ref<GameObject> CrashSound;

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  static void Reflect(TypeBuilder<HeroController>& t);
};

class TaxiHeroController : public HeroBase {
public:
  float rotateincrement = 0;

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  static void Reflect(TypeBuilder<TaxiHeroController>& t);
};
