#pragma once
/// Lets a traffic vehicle look ahead with two rays and swerve from what is close in front of it, or drift
/// now and then when the road ahead is clear (the rays then see only the wide object named "Plane").
#include "platform/Describe.h"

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

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<Dodge>& t);

  /// Target x of a drift for a vehicle at `x` from a draw in [−0.5 − x, 0.5 − x].
  static float DriftTarget(float draw) { return math::Clamp(draw, -1.5f, 1.5f); }
  /// Swerve target: to the other half of the road from what is ahead.
  static float SwerveTarget(float obstacleX) { return obstacleX < 0 ? 1.5f : -1.5f; }
};
