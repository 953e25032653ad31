/*
 * Exposes the four object references to reflection under their member names; there is no per-frame
 * code.
 */
#include "run/CollisionDetection.h"

void CollisionDetection::Reflect(TypeBuilder<CollisionDetection>& b) {
  b.field("Player", &CollisionDetection::Player)
      .field("PoliceConvoy", &CollisionDetection::PoliceConvoy)
      .field("PoliticianConvoy", &CollisionDetection::PoliticianConvoy)
      .field("AmbulanceConvoy", &CollisionDetection::AmbulanceConvoy);
}
