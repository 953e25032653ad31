#pragma once
/// Extra road blocks and spikes thrown onto the road while a police chase runs, from a pool of its own.
#include <vector>

#include "platform/Describe.h"

class World;
class HUD;

class PoliceChaseScript : public Component {
public:
  Ref<GameObject> TargetObject;  ///< carries `World`
  std::vector<Ref<GameObject>> Obstacles;
  float ObstacleStateTime = 0;

  Ref<World> TargetScript;
  Ref<HUD> HUDScript;
  std::vector<Ref<GameObject>>& ObstaclePool = Obstacles;
  std::vector<Ref<GameObject>> ObstaclesOnRoad;
  bool Started = false, Finished = false;
  int ObstacleCount = 0;
  float Obstacledistance = 0;
  float ObstacleRandomX = 0;

  void Start() override;
  void Update() override;
  void ReleaseObstacle(float x, int count);
  void MoveObstacle();
  void RemoveObstacle();
  void Check();

  static void Reflect(TypeBuilder<PoliceChaseScript>& t);

private:
  void ObstaclePass();
  int sceneIndex_ = -1;
};
