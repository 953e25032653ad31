#pragma once
/// What makes a pickup visible: the icon that slides to the meter, the 3D object that flies to the point
/// under the meter, spinning collectibles, and variants a scene may hold.
#include <limits>
#include <string>

#include "platform/Describe.h"

class RectTransform;
class Camera;
class GUIStyle;

class TweenCollectible : public Component {
public:
  Ref<GameObject> EndMarker;

  void PlaceCopy(Vector3 Point);
  void MoveCollectible();
  void DeleteClone();
  static void Reflect(TypeBuilder<TweenCollectible>& t);
};

class FlyTo : public Component {
public:
  Ref<RectTransform> MeterRect;
  Ref<Camera> CameraUI;
  Vector2 vp{0};
  Ref<GameObject> Hero;
  Ref<GameObject> CoinFly;
  float Speed = 1.5f;
  Vector3 MeterPos{0};
  Vector3 result{0};
  bool StartFly = false;
  std::string Collectible;
  float dist = 0;
  bool resultFound = false;

  void Set();
  void CollectibleType(GameObject* item);
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<FlyTo>& t);
};

class FlyToVoteMeter : public Component {
public:
  Ref<GameObject> Hero;
  Ref<GameObject> CoinFly;
  float Speed = 1.5f;
  Vector3 MeterPos{0};
  bool StartFly = false;

  void Set();
  void Update() override;
  static void Reflect(TypeBuilder<FlyToVoteMeter>& t);
};

class FlyToMeter : public Component {
public:
  bool flystart = false;
  Vector3 vecpos{0};

  void Move(Vector3 p);
  void Calculate();
  void Update() override;
  static void Reflect(TypeBuilder<FlyToMeter>& t);
};

class CoinRotation : public Component {
public:
  float speed = 100;
  void Update() override;
  static void Reflect(TypeBuilder<CoinRotation>& t);

private:
  // The turn of one step, worked out again only when the step's angle changes (it seldom does).
  float turnDegrees_ = std::numeric_limits<float>::quiet_NaN();
  Quaternion turn_{1, 0, 0, 0};
};

class LifeRotation : public Component {
public:
  float speed = 20;
  void Update() override;
  static void Reflect(TypeBuilder<LifeRotation>& t);
};

/// Steps `pos` toward `to` by `speed` × dt of the remaining distance (clamped to all of it).
inline Vector3 ApproachStep(Vector3 pos, Vector3 to, float speed, float dt) {
  return pos + (to - pos) * math::Clamp01(speed * dt);
}
