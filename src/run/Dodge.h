#pragma once
/// Lets a traffic vehicle look ahead with two rays and swerve from what is close in front of it, or drift
/// now and then when the road ahead is clear (the rays then see only the wide object named "Plane").
#include <limits>

#include "platform/Describe.h"
#include "platform/Physics.h"

class HUD;

class Dodge : public Component {
public:
  Ref<GameObject> LookTarget;
  bool RandomMovementEnabled = true;
  Ref<GameObject> rotationRef;

  Vector3 rayDir{0};
  Vector3 ray1{0}, ray2{0};
  Ref<GameObject> nearHit;
  float tx = 0;
  float xspeed = 0;
  int resetTime = 0;

  /// Beside the road from here on: parked, not looking ahead.
  static constexpr float kParkedX = 15.f;
  /// Widest swerve yaw: a yaw quaternion's y is sin(yaw / 2), held within ±0.5.
  static constexpr float kMaxYawDegrees = 60.f;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<Dodge>& t);

  /// Target x of a drift for a vehicle at `x` from a draw in [−0.5 − x, 0.5 − x].
  static float DriftTarget(float draw) { return math::Clamp(draw, -1.5f, 1.5f); }
  /// Swerve target: to the other half of the road from what is ahead.
  static float SwerveTarget(float obstacleX) { return obstacleX < 0 ? 1.5f : -1.5f; }

private:
  /// A look-ahead ray along `rayDir` that does not see the vehicle itself.
  bool LookAhead(Vector3 origin, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;
  /// The vehicle's pose on the road as the scene stands it (cars lie at Euler (270, 180, 0) with their
  /// up along local +z); the swerve turns it about the world's up axis only, so it stays on its wheels.
  Quaternion restRotation_{1, 0, 0, 0};
  Ref<HUD> hud_;
};
