#pragma once
#include "platform/Describe.h"

/// Holds the player and the three convoy vehicles for the scene; it acts on nothing.
class CollisionDetection : public Component {
public:
  Ref<GameObject> Player, PoliceConvoy, PoliticianConvoy, AmbulanceConvoy;
  static void Reflect(TypeBuilder<CollisionDetection>& t);
};
