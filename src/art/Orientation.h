#pragma once
/// Models are built upright (y up, front along +z). Some objects are put on the road at fixed local Euler
/// angles, so their meshes are turned in advance: at that rest pose they must stand upright again.
#include "platform/Math.h"
#include "platform/Mesh.h"

namespace art {

/// Rest poses (local Euler angles, degrees) that the game gives its objects.
namespace rest {
inline constexpr Vector3 kUpright{0, 0, 0};         ///< hero rickshaw, spikes, pickups, scenery
inline constexpr Vector3 kOncoming{0, 180, 0};      ///< convoy vehicles, driving towards the player
inline constexpr Vector3 kTraffic{270, 180, 0};     ///< traffic cars (and the chase jeep)
inline constexpr Vector3 kRoadBlock{270, 0, 0};     ///< road blocks
inline constexpr Vector3 kTaxi{90, 0, 0};           ///< the player's taxi
}  // namespace rest

/// Turns an upright model so that, rotated by math::Euler(restEuler), it looks like the upright model
/// turned by `worldYaw` degrees about world y.
void OrientForRest(Mesh& mesh, Vector3 restEuler, float worldYaw = 0.f);

}  // namespace art
